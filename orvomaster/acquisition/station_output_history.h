#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The copy of a central station's output history (memory file 1, one record per switching
// action) from its raw table into the portal table "lumio_quelm_output_historie_" + Mandant,
// where the rows of all stations of the Mandant are told apart by databox_id. New rows travel
// as one XML file in the Mandant's log folder and one bulk load.
namespace orvo {

// "lumio_quelm_output_historie_" + suffix.
std::string Lumio_QuelmOutputHistorieTabellenName(const std::string& suffix);

// The greatest TmUTC of databox `databox` in the history table of `suffix`; 0 when it has
// none; -1 when the query fails (LetzterFehler).
double Lumio_QuelmOutputHistorieMaxTm(platform::db::Connection& portal, int32_t databox,
                                      const std::string& suffix);

// Creates the history table of `suffix` on `connection` with its columns (Nr an autoincrement
// key, the others nullable without index), written for engine type `engine_type`; a table
// that exists is left alone, and a failure is not reported (later steps fail in their turn).
void Lumio_QuelmOutputHistorieTabelleAnlegen(platform::db::Connection& connection,
                                             const std::string& suffix, int16_t engine_type);

// Copies the rows of memory file 1 of station `iername` on `raw` that are newer than the
// newest TmUTC of its databox on `portal` (the Mandant's customer's databox named exactly as
// the station): TmUTC = Tm + 3600, Status E001, PMom E002/10, PTrend E003/10, Arbeit E004/10,
// PKorr E005/10, TRest E006, PMax E007, MPNr E008. Result: Empty when the station has no
// databox (nothing written); -1 when the newest TmUTC of the databox cannot be read (logged as
// "Fehler in ADO_Lumio_QuelmOutputHistorieEintragen : " + LetzterFehler, nothing written or
// sent); -9 when the XML file was not written or the station name is no raw-table name
// (LetzterFehler); otherwise 0, also when the portal refused the load, which
// is logged as "Fehler in ADO_Lumio_QuelmOutputHistorieEintragen : " + LetzterFehler (the
// next run copies those rows again, since the newest TmUTC has not moved).
platform::vb::Variant ADO_Lumio_QuelmOutputHistorieEintragen(platform::db::Connection& raw,
                                                             platform::db::Connection& portal,
                                                             const std::string& iername,
                                                             const std::string& mandant);

}  // namespace orvo
