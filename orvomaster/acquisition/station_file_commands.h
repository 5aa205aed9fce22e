#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The two requests that reach the memory files of a Quelm central station and the memory-file
// list built on them: the record read ("y" node HS_BefRead ";" number ";" position ";;x") and
// the file information ("y" node HS_BefInfo ";" number in two digits ";;x"), whose answer
// gives the record count (field 1), the newest and oldest position (2, 3) and their station
// times (4, 5; seconds since 01.01.1980). A station time of 0 marks an empty position.
namespace orvo {

// Reads the record at `position` of list entry `i` with up to `tries` single exchanges, each
// one request waited for within the record's TmOutRead. An answer is taken when its field
// HS_SpalteSpPlatzNr names the position asked; `answer` then holds it and `tm` its station
// time as a Tm. 0 read; -3 the position is empty (tm 0, no further try); -2 no fitting answer
// within the tries; -1 an error was trapped. While AdminLog is on, every answer is written to
// the log's day file "yymmdd.csv".
int32_t Quelm_HS_PosLesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                          TolvTyp& record, int32_t i, int32_t position, std::string& answer,
                          int32_t& tm, int32_t tries);

// The list place and name of memory file `number`: 1 "Temperatur" and 5 "AnalogEingänge" at
// 3, 2 "Schalthandlungen" at 1, 3 "Störungen" at 2, 4 "Zähleingänge" at 0, 6 "BetrH" at 4,
// 7 "Mbus_Werte" at 5, 8 "Alarme" at 6, 9 "Minutendaten" at 9; -1 and "" for any other.
int16_t Quelm_HS_DateiNameZuNr(int32_t number, std::string& name);

// Frees every list entry: number, counts, positions and times 0, no name, commands "r0" and
// "g0". The last read positions, the answer layout, the inputs and HS_TabDateiNr stay.
void Quelm_HS_DateienZuruecksetzen(TolvTyp& record);

// Rebuilds the memory-file list from the station's file information of numbers 1 to 5 (and 9,
// the minute data, for Mandant 5000 and nodes "8853" and "8195"), one request each. A file
// holding at most 2 records counts as absent; each file goes to its list place, the first
// that answers keeping a shared place, the minute data to place 3. The counter inputs (and
// the minute data while HS_TabDateiNr(3) is 0) give the memory size and current position.
// HS_AnzDateien becomes the highest place used + 1, so that every file found lies within the
// list; the places between stay free (number 0). Result: the number of files found. Errors
// reach the caller.
int32_t Quelm_HS_DateiInfo_Lesen(platform::net::Winsock& tcp, platform::serial::SerialPort& comm,
                                 TolvTyp& record);

// Asks the file information of list entry `i` (number 4 when it has none; an info command of
// fewer than two characters becomes "g0") with up to 3 requests and stores counts, positions
// and times, and HS_TabDateiNr(i) from the place of number i where there is one. 1 filled;
// 0 the station answered without file information; -3 no answer; -1 `i` above 11. After a
// failure the entry's counts and positions are 0.
int32_t Quelm_HS_DateiInfoLesenEinzeln(platform::net::Winsock& tcp,
                                       platform::serial::SerialPort& comm, TolvTyp& record,
                                       int32_t i);

// Asks the file information of every used entry of the list (free entries, number 0, are not
// asked) and tells whether a file's newest position has moved from its last read one: -1
// (True) when some file holds records not read yet, 0 (False) otherwise, also for a station
// without files; -99 after a trapped error (LetzterFehler). The label shows the entry asked.
int32_t Quelm_HS_DateiInfoAnzeigen(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                                   TolvTyp& record, StatusLabel& label);

}  // namespace orvo
