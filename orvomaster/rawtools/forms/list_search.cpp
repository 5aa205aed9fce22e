/*
 * Both search-row actions on a list grid pass the text box's current text on to FlexGridSuchen.
 */
#include "orvomaster/rawtools/forms/list_search.h"

#include <QtWidgets/QLineEdit>
#include <cstdint>

#include "orvomaster/database/forms/form_support.h"
#include "orvomaster/foundation/grid_editing.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

void ListeWeitersuchen(platform::ui::FlexGrid& liste, const QLineEdit& suche) {
  Sanduhr sanduhr;
  int16_t grossKlein = 0;
  FlexGridSuchen(liste, suche.text().toStdString(), grossKlein, -1, false);
}

void SuchtextGeaendert(platform::ui::FlexGrid& liste, const QLineEdit& suche) {
  // A text of zero or one character resets to row 1 only when the grid has a data row; an empty
  // text then skips the search.
  if (suche.text().size() <= 1 && liste.Rows() > 1) liste.SetRow(1);
  if (!suche.text().isEmpty()) ListeWeitersuchen(liste, suche);
}

}  // namespace orvo
