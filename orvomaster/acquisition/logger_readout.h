#pragma once

#include <cstdint>

#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The memory readout of a Tolv, Kesk or Brask logger: the quarter-hour records of its memory
// file 0 from behind the last stored one up to its current position, one request per record,
// into the collector's raw table on rohdaten.
namespace orvo {

// Reads memory file 0 of `tolv` (link open, slave information read: AnzPeak,
// PeakAktSpeicherPlatz, PeakDatenVonSpeicherPlatz, Uhrzeit, TimeDiff) and stores each new
// record through the raw record store. Every accepted record also goes to one day file of the
// call (DatenPath + name + "\" + name + "_0_yymmdd.txt", dated by its first record).
//  - Automatic mode (`first_position` < 0): starts behind HS_PosLastRead of file 0 once the
//    record there still carries HS_PosLastReadTm, else searches by date or reads the memory
//    from its oldest position; ends at PeakAktSpeicherPlatz. After at least one stored record
//    it books MinMaxTm, the progress file (logger_progress_file.h) and IER.ErfassungBis.
//  - Range mode (`first_position` >= 0): reads `first_position` to `last_position`; with
//    `range` nothing is booked and older records are stored again, those missing only: the
//    duplicate test sees every stored time of memory file 0.
//  - `clock_flag` becomes 1 when the device clock is to be set after the readout, 0 when not;
//    left alone otherwise. `read_limit` > 0 ends the readout after more reads than that.
// When the current position is the last stored one, the record there is read all the same:
// unless it still carries the last stored time the ring has turned over since, and the whole
// memory is read. Every answer is judged by record_answers.h (every value there and within
// the Long range, a quarter hour after the record of the position before it): a refused
// answer gets a log line and its position is asked again, after a late answer's arrival is
// waited out; a position refused three times is passed over with the log line
// "Pos <n> übersprungen ..." and the reading goes on behind it. An answer whose time does not
// fit is asked again at once and counts as refused only when the answer to that differs: the
// same record twice is a real jump of the logger's clock, taken with the log line
// "Zeit des Loggers springt auf Pos <n> ...". A row that cannot be written
// (store result -3) ends the reading; the record's last stored position and MinMaxTm never
// pass a record that was not stored. After a request timed out, late input is waited out
// before the next request. A memory size below 1, or an end position outside the memory,
// gives -1 before any record is read. AbbruchAlle containing "Abbrechen" ends it after the
// record in hand; so do 16 failed or refused reads (one search by date repositions the
// reading first), though never before a doubted time has been asked again.
// Result: the number of records stored; 0 when nothing new was needed; -1 without slave
// information, when the last stored position can neither be read nor found by date, or after
// a trapped error (LetzterFehler).
int32_t Tolv_DatenholenAusHS(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                             TolvTyp& tolv, StatusLabel& label, ReadoutLines& grid,
                             int32_t& clock_flag, int32_t& read_limit, int32_t first_position,
                             int32_t last_position, bool range);

}  // namespace orvo
