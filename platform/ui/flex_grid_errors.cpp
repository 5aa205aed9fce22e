/*
 * Turns one of the grid's error numbers into a German message and raises it through vb::Raise,
 * with "MSFlexGrid" as the source. A number without its own case is raised with an empty text.
 */
#include "platform/ui/flex_grid_errors.h"

#include <string>

#include "platform/vb/error.h"

namespace platform::ui {

void RaiseFlexGridError(int32_t number) {
  std::string text;
  switch (number) {
    case kFlexErrBadValue:
      text = "Unzulässiger Eigenschaftswert";
      break;
    case kFlexErrBadIndex:
      text = "Unzulässiger Index für Eigenschaftenfeld";
      break;
    case kFlexErrBadRowValue:
      text = "Ungültiger Zeilenwert";
      break;
    case kFlexErrBadColValue:
      text = "Ungültiger Spaltenwert";
      break;
    case kFlexErrRemoveLastRow:
      text = "Die letzte nicht fixierte Zeile kann nicht entfernt werden";
      break;
    default:
      break;  // the run time's own text
  }
  vb::Raise(number, text, "MSFlexGrid");
}

}  // namespace platform::ui
