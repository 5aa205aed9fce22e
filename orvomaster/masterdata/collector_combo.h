#pragma once

#include <string>

class QComboBox;

// The collector combo of the connection form, filled from table IER of the basis database.
namespace orvo {

// Fills `combo` with "IERName  Ort" of every collector of table IER (by the default query
// " SELECT  *  FROM IER " + bedingung + " ORDER BY IER.IERNAME", or `sql` when not empty),
// each item's data its `eingaenge`; with a node filter only collectors whose KnotenAdr as
// four digits occurs in it. Selects the first item when there is one. A failure (a row
// without name, place or input count among them) ends the filling with the items so far and
// the log line "Fehler in AlleIERInCombo : " and the error text.
void AlleIERInCombo(QComboBox& combo, const std::string& bedingung, const std::string& knotenFilter,
                    const std::string& sql);

}  // namespace orvo
