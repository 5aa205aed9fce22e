#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/db/dao_database.h"
#include "platform/vb/variant.h"

// Loading a meter into a meter record through the DAO basis database, for the code that
// works on daoBasis. Whenever adobasis is open the ADO loader does the whole load.
namespace orvo {

// Loads meter `lznr` into `meter`, which starts as a fresh record whatever the outcome.
// With adobasis open: ADO_ZaehlerGetDaten's result, nothing else runs. Otherwise through
// `db` (opened with OeffneBasisMDB when needed): 0 when the row was read (and, under storage
// model 16, the readings database could be opened); -1 otherwise ("Zähler nicht gefunden" in
// LetzterFehler when the meter has no row). This road reads more columns than the ADO one,
// replaces no 0 by 1 or 12, and differs in several source-kind rules; for the Mandant 3100
// it sets FirmenSpMo to 2 for the rest of the run. Failed steps keep their text in
// LetzterFehler and are not logged.
int16_t ZaehlerDatenLaden(platform::db::dao::Database& db, const platform::vb::Variant& lznr,
                          ZaehlerTyp& meter);

// `path` with a closing "\" ensured, followed by "BasisMinMax.mdb".
std::string BasisMinMaxPfad(const platform::vb::Variant& path);

}  // namespace orvo
