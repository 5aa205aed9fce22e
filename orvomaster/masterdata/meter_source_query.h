#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/quarter_hour_values.h"
#include "platform/db/connection.h"
#include "platform/db/dao_database.h"
#include "platform/vb/variant.h"

class QComboBox;

// Where a meter's values come from and how they are scaled, read from its row of table
// zaehler, and the collector combo of the connection form.
namespace orvo {

// The source of one meter: the collector number (-1 for "virtuell", "Ausgebaut" and
// "Tastatur", -2 for "M-Bus", "VBZ" and "CSV Import", otherwise characters 2 to 5 of ZQUELLE
// as a number), the input number (the meter number for those kinds, else EINGNR) and
// IMPULSE, FAKTOR, OFFSET. Factor 1, impulse 1, offset 0 and input 0 are written first; the
// collector number only once a row with a source is found, and a source whose characters 2
// to 5 are no number leaves it as the caller set it. A column that cannot be read keeps its
// default (its text goes to LetzterFehler). 0 found; -1 no row, an empty ZQUELLE or a failed
// query. With adobasis open the ADO road answers, otherwise the DAO basis database (opened
// when needed).
int32_t ZaehlerQuelleLesen(platform::db::dao::Database& db, const platform::vb::Variant& lznr,
                           ZaehlerQuelle& quelle);
int32_t ADO_ZaehlerQuelleLesen(platform::db::Connection& conn, const platform::vb::Variant& lznr,
                               ZaehlerQuelle& quelle);

// Fills `combo` with "IERName  Ort" of every collector of table IER (by the default query
// " SELECT  *  FROM IER " + bedingung + " ORDER BY IER.IERNAME", or `sql` when not empty),
// each item's data its `eingaenge`; with a node filter only collectors whose KnotenAdr as
// four digits occurs in it. Selects the first item when there is one. A failure (a row
// without name, place or input count among them) ends the filling with the items so far and
// the log line "Fehler in AlleIERInCombo : " and the error text.
void AlleIERInCombo(QComboBox& combo, const std::string& bedingung, const std::string& knotenFilter,
                    const std::string& sql);

}  // namespace orvo
