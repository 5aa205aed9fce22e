#pragma once

#include <exception>

namespace orvo {

// Shows a trapped error to the operator in a critical message box with the program's title
// ("Fehler Nummer: ", "Fehlerbeschreibung: ", "Fehlerquelle: ", "Hilfe: ", each part
// separated by two CRs) and writes its description to the daily log. A VbError gives its
// number, description and source; any other exception number 0 and its text. Callers must
// not pass an error whose text holds a password.
void FehlerMeldungZeigen(const std::exception& error);

}  // namespace orvo
