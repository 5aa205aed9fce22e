#pragma once

#include <cstdint>

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Loading a meter into a meter record over the ADO connection of the basis database: its
// row of Zaehler, the source-kind rules that decide its data file and tariff, the times its
// data source holds and its installation and removal at its place.
namespace orvo {

// Loads meter `lznr` from `conn` (every caller passes adobasis) into `meter`, which starts
// as a fresh record whatever the outcome. 0 when the row was read; -1 when `conn` is closed
// (logged), the query cannot be opened (logged) or the meter has no row (not logged). A step
// that fails keeps its text in LetzterFehler, is logged while AdminLog is on, leaves its
// field as it was and the load goes on. Under storage model 16 a readings database that
// cannot be opened ends the load with both data times 0.
int16_t ADO_ZaehlerGetDaten(platform::db::Connection& conn, const platform::vb::Variant& lznr,
                            ZaehlerTyp& meter);

// The place assignment of meter `lznr`: of several rows the open one, else the latest
// installation. 0 when found (the four values handed back); -1 otherwise, errors keeping
// their text in LetzterFehler.
int16_t ADO_ZaehlerPlatzZuOrdnungLaden(platform::db::Connection& conn, int32_t lznr,
                                       platform::vb::Variant& EinbauDat,
                                       platform::vb::Variant& AusbauDat,
                                       platform::vb::Variant& EinbauZStand,
                                       platform::vb::Variant& AusbauZStand);

// Sets `TmEinbau` and `TmAusbau` from a place assignment: a date gives its Tm, anything
// else 0.
void SetPlaceTimes(const platform::vb::Variant& EinbauDat, const platform::vb::Variant& AusbauDat,
                   ZaehlerTyp& meter);

}  // namespace orvo
