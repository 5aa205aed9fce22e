#pragma once

#include <cstdint>

#include "orvomaster/mbus/mbus_record.h"
#include "platform/db/connection.h"

// The M-Bus index list of a meter (table MB_IndexListe of the basis database): one row per
// data record with a unit, written at the meter's first decoded telegram.
namespace orvo {

// Writes the index rows of the meter of `satz` when it has none yet; with `loeschenVorher`
// its rows are deleted first. Art and Einheit are cut to the 20 characters their columns
// hold. Results: 0 done (also when the meter had rows); -1 no meter number (LetzterFehler
// "Keine lznr vergeben"); -3 the meter's rows could not be queried; -9 an error while writing
// (logged; rows saved before it stay).
int32_t MBus_IndexListeSpeichern(platform::db::Connection& basis, MBusSatzTyp& satz,
                                 bool loeschenVorher);

}  // namespace orvo
