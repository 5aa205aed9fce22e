/*
 * Fills a combo box with printer names from a replaceable source: Qt's print support unless
 * SetPrinterSource installed functions. The source is a function-local static shared by all calls
 * until it is replaced. DruckerInComboLaden reads the list once, adds each name and selects the
 * default or the wanted printer. Exceptions from the source are shown in a message box and do not
 * stop the filling.
 */
#include "orvomaster/foundation/printer_combo.h"

#include <QtPrintSupport/QPrinterInfo>
#include <QtWidgets/QComboBox>
#include <exception>
#include <utility>

#include "platform/ui/message_box.h"

namespace orvo {
namespace {

std::vector<std::string> QtPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    names.push_back(name.toStdString());
  }
  return names;
}

std::string QtDefaultPrinterName() { return QPrinterInfo::defaultPrinterName().toStdString(); }

// A function-local static, so an empty source exists before any SetPrinterSource call. Passing an
// empty source returns to Qt.
PrinterSource& Source() {
  static PrinterSource source;
  return source;
}

void ShowError(const std::exception& e) {
  platform::ui::MsgBox(std::string("Fehler beim Drucker Laden : ") + e.what());
}

}  // namespace

void SetPrinterSource(PrinterSource source) { Source() = std::move(source); }

void DruckerInComboLaden(QComboBox& combo, const std::string& gewuenscht) {
  const PrinterSource& source = Source();
  std::vector<std::string> printers;
  try {
    // When the list throws, printers stays empty: nothing is added and nothing is selected.
    printers = source.printer_names ? source.printer_names() : QtPrinterNames();
  } catch (const std::exception& e) {
    ShowError(e);
  }
  int standard = -1;
  int found = -1;
  for (size_t i = 0; i < printers.size(); ++i) {
    const std::string& name = printers[i];
    combo.addItem(QString::fromStdString(name));
    std::string default_name;
    try {
      // The default name is read once per printer, so a failing source shows one message box for
      // each printer.
      default_name =
          source.default_printer_name ? source.default_printer_name() : QtDefaultPrinterName();
    } catch (const std::exception& e) {
      ShowError(e);
      // A failed read makes this printer the default, so the last printer whose read failed ends
      // up selected.
      default_name = name;
    }
    if (name == default_name) standard = static_cast<int>(i);
    if (name == gewuenscht) found = static_cast<int>(i);
  }
  // -1 when no printer matched the default, which leaves the combo without a selection.
  combo.setCurrentIndex(standard);
  // The wanted printer wins over the default, but only when it is installed and not empty.
  if (found >= 0 && !gewuenscht.empty()) combo.setCurrentIndex(found);
}

}  // namespace orvo
