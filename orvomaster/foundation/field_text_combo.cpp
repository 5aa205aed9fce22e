/*
 * Rebuilds a combo box from a ";"-terminated list under a signal blocker, and selects the item
 * matching the previous text only after the blocker ends, so listeners see one change.
 */
#include "orvomaster/foundation/field_text_combo.h"

#include <QtCore/QSignalBlocker>
#include <QtCore/QString>
#include <QtWidgets/QComboBox>

namespace orvo {

void TextFieldListeInCombo(QComboBox& combo, std::string_view list) {
  const QString remembered = combo.currentText();
  int selected = -1;
  {
    // Clearing and adding select nothing, as they did in VB; only the final choice signals.
    const QSignalBlocker quiet(combo);
    combo.clear();
    size_t start = 0;
    // Only items closed by ";" are added: for "a;b" the loop ends after "a".
    for (size_t end = list.find(';'); end != std::string_view::npos; end = list.find(';', start)) {
      const std::string_view item = list.substr(start, end - start);
      combo.addItem(QString::fromUtf8(item.data(), static_cast<qsizetype>(item.size())));
      if (combo.itemText(combo.count() - 1) == remembered) selected = combo.count() - 1;
      start = end + 1;
    }
    if (selected < 0 && !remembered.isEmpty()) {
      combo.addItem(remembered);
      selected = combo.count() - 1;
    }
    // Index -1 makes the final selection a real change, so it signals even when item 0 is chosen.
    combo.setCurrentIndex(-1);
  }
  if (selected >= 0) combo.setCurrentIndex(selected);
}

}  // namespace orvo
