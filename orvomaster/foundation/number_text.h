#pragma once

#include <string>
#include <string_view>

#include "platform/vb/variant.h"

namespace orvo {

// Reads a number text written the German way ("1.234,56") or the Swiss way ("1'234.50")
// under the current regional settings and returns its value; never raises. The unit picks
// extra rules: "€", "EUR" or "" read a leading "." as the decimal separator (".5" is 0.5);
// "SFr." turns commas into dots before reading. A dot without a comma reads as a digit-group
// separator ("1.70" is 170), which other programs' files rely on. Null, "" and texts that
// are no number give 0. A value that is already a number is read from its text.
double ZahlAusText(const platform::vb::Variant& wert, std::string_view einheit = "");

// ZahlAusText that also tells whether the text was a number: false for a text that is none
// (`zahl` is then 0, as ZahlAusText gives). Null and "" read as 0.
bool ZahlTextLesen(const platform::vb::Variant& wert, double& zahl, std::string_view einheit = "");

// The text of a number for an SQL statement: read by ZahlAusText (empty unit), written with
// a decimal point and no digit groups ("1234.5"). Null gives "0".
std::string ZahlInSQLText(const platform::vb::Variant& wert);

}  // namespace orvo
