#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// The record write of the list and edit template: one record of the basis database (daoBasis)
// takes the field values of the edit grid.
namespace orvo {

// The leading number of a cell text, "." as the decimal point, ended by the first character
// that cannot continue it ("12" 12, "" 0, "5,00" 5, "1.234,00" 1.234): how the template reads
// a key cell and an Integer field.
double ZahlAusZellText(const std::string& text);

// Writes the rows of `grid` (column 0 the field name followed by " : ", column 1 its text)
// into one record of the dynaset `sql` on daoBasis. `modus` "aendern" edits the record whose
// `keyField` equals `keyValue` exactly and fails when there is none; "neu" always adds a
// record and then sets `keyValue` to the key the table gave it. By the field's type an
// Integer takes the text's leading number cut to a whole number, a Double the text in German
// notation (ZahlAusText), any other field the text. All fields are written in one
// transaction: a field that cannot take its text, a name cell without " : " or a field the
// dynaset lacks undoes the whole save. 0 when saved, -3 otherwise (the reason in
// LetzterFehler). The key field itself is never written.
int32_t Speichern(const std::string& sql, const std::string& keyField, double& keyValue,
                  const platform::ui::FlexGrid& grid, const std::string& modus);

}  // namespace orvo
