#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "platform/db/connection.h"

// The M-Bus index-list transfer: the counter files of the shown M-Bus values of MB_IndexListe
// (basis database) into the readings table ZAEHLERSTAENDE. A run appends only what lies after
// the newest reading stored for the meter and index, with increments formed from the file's
// earlier records, so repeated and broken-off runs store nothing twice.
namespace orvo {

// Walks MB_IndexListe and transfers every row that is shown (any non-zero Anzeigen), has a
// unit, a meter and an index (1 to 255; a larger index is logged and skipped), opening the
// connections that are closed. Errors of the walk are logged ("Fehler in
// MBus_RB_DateienIntblZaehlerstaendeUebertragen : ") and shown on `status`. The signature of
// the button's hook MBusZaehlerstaendeUebertragung.
void MBus_RB_DateienIntblZaehlerstaendeUebertragen(platform::db::Connection& rohdatenDb,
                                                   platform::db::Connection& zstaende,
                                                   StatusLabel& status);

// Transfers the counter file of meter `lznr`, M-Bus index `mbIndex` into ZAEHLERSTAENDE with
// the index `indexOverride` when above 0 (else `mbIndex`), times less `shift`, values as they
// are (`absolut`) or as increments with their change in Impulse. `selectByIdx`: the newest
// stored time is looked up by Idx (else by ta). Rows are committed every 1000 records and at
// the end. 0 done; -1 file missing or unreadable; -2 file empty (deleted); -3 fewer than 10
// records; -4 table not opened; -9 an error (LetzterFehler).
int32_t RB6_In_ZaehlerstaendeUebertragen(platform::db::Connection& zstaende, int32_t lznr,
                                         uint8_t mbIndex, StatusLabel& status,
                                         int16_t indexOverride, bool selectByIdx, int32_t shift,
                                         bool absolut);

}  // namespace orvo
