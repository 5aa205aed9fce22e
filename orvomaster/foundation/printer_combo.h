#pragma once

#include <functional>
#include <string>
#include <vector>

class QComboBox;

// The list of installed printers in a combo box, for the printer choice of the label printing.
namespace orvo {

// Where the printers come from: Qt's print support, or a test's list. Either function may
// throw; an empty member takes Qt's answer.
struct PrinterSource {
  std::function<std::vector<std::string>()> printer_names;
  std::function<std::string()> default_printer_name;
};
void SetPrinterSource(PrinterSource source);

// Adds the name of every installed printer to `combo` (which callers pass empty) and selects
// the default printer, or `gewuenscht` when it is given and installed. An error shows
// "Fehler beim Drucker Laden : " & the error text and the filling goes on; a printer whose
// default name cannot be read counts as the default.
void DruckerInComboLaden(QComboBox& combo, const std::string& gewuenscht);

}  // namespace orvo
