#pragma once

#include <cstdint>

#include "orvomaster/acquisition/station_readout_lines.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// Filling a gap of a central station's raw table: the records of one memory file between two
// positions typed in by the operator, read one by one and stored when their time lies between
// the times of the two end positions.
namespace orvo {

// Opens the station's link, reads positions `von` to `bis` of list entry `datei` (going on at
// position 1 behind HS_AnzDaten) and stores every record whose time lies between those of the
// two end records, with the duplicate test, as a station reply. Each reply between the ends
// is judged as the readout judges it (station_replies.h): a refused one is logged and asked
// again, a position refused three times is passed over and counted as a refused store, and a
// reply holding fewer values than the file entry names is stored with those, which one line
// says. A stored record newer than HS_PosLastReadTm of the file becomes its last read
// position. The link is closed on every return once it was opened. Results:
//   0 position `bis` reached; -1 an end position could not be read, holds no record, or holds
//   an older record than `von`; -2 ended by `read_limit` (0 or less: none) or the raw table did
//   not open; -3 a read failed or a row could not be written (LetzterFehler); -4 more than 20
//   refused stores, or every answer between the ends refused (LetzterFehler names the first
//   refusal's reason, of the judge or of the store, as its line ends); -5 AbbruchAlle
//   "Abbrechen" or "AbbrechenAlle"; -6 the link did not open; -9 an error was trapped
//   (LetzterFehler); Empty when `von` or `bis` is 0.
platform::vb::Variant ADO_Tolv_DatenholenVonPosBisPos(platform::net::Winsock& tcp,
                                                      platform::serial::SerialPort& comm,
                                                      int32_t datei, TolvTyp& station,
                                                      StatusLabel& label, ReadoutLines& grid,
                                                      int32_t von, int32_t bis, int32_t read_limit);

}  // namespace orvo
