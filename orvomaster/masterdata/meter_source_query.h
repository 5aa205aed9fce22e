#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/quarter_hour_values.h"
#include "platform/db/connection.h"
#include "platform/db/dao_database.h"
#include "platform/vb/variant.h"

// Where a meter's values come from and how they are scaled, read from its row of table
// zaehler.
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

}  // namespace orvo
