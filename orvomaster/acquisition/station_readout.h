#pragma once

#include <cstdint>

#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The readout of a Quelm central station: every memory file from behind its last stored
// record up to its newest position, one record request per position, into the station's raw
// table on rohdaten.
namespace orvo {

// Reads the memory files of `station` (its link open, its file list current) and stores every
// new record as a row of its raw table under the file's index (DateiNr), the station time
// plus the clock difference (TimeDiff) as its Tm. Each stored reply is appended to the file's
// day file (DatenPath + name + "\" + name + "_HS" + nn + "_yymmdd.txt"), each file read to its
// end is booked in MinMaxTm, and the last stored time and position of every file go to the
// progress file (section "DatenHolen") at the end. The record keeps HS_PosLastRead and
// HS_PosLastReadTm of every file for the next call.
//  - `databox_id` becomes AktDataboxId while that is 0.
//  - `read_limit`: the most requests per file (0: no limit); set to 0 for the rest of the call
//    when the start had to be guessed and failed.
//  - `file_selection` -1 for all files, else one file index; `start_position` -1 for the
//    automatic start, else the position a selected file is read from (rounded).
// The last stored position of a file (also the newest stored row's, which a station of type
// "Quelm" always starts from) is checked by reading it, also when it is the file's newest
// position: when it holds a newer record than the one booked, the ring has turned over and
// the file is read from its oldest position; when it holds the booked one and is the newest,
// nothing is needed. Every reply is judged by record_answers.h (a number for every value of
// the file the reply holds before its check field): a refused reply is logged and asked again,
// and after three refusals the position is passed over with a log line and counted as a miss.
// A reply holding fewer values than the file list names is stored with those, the other
// columns left empty, and one line per file says so. A file whose newest position lies
// outside 1 to its record count is refused before any record read (an error line), and
// counts as a file ended by a failed request; so does a file that stored nothing because
// every answer was refused, by the judge, the store or the time rule (a record more than an
// hour ahead of the PC clock, of which the first of a file gets a line).
// Result: 0 every file read or skipped; minus the number of files ended by a failed request,
// a record that could not be stored or only refused answers; -1 when a file with a record
// count of 0 is met or an error was trapped (no progress keys then). AbbruchAlle "Abbrechen" or
// "AbbrechenAlle" ends the readout after the record in hand.
int32_t Quelm_DatenholenAlleDateienAusHS(platform::net::Winsock& tcp,
                                         platform::serial::SerialPort& comm, TolvTyp& station,
                                         StatusLabel& label, ReadoutLines& grid, int32_t databox_id,
                                         int32_t& read_limit, int32_t file_selection,
                                         double start_position);

}  // namespace orvo
