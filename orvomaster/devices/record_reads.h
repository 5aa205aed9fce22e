#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_commands.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// The record reads of every device family: the record in a slot of memory file 0 (peak) or 1
// (minute), or the current counter values. They hand over a value list: element 0 the record
// time (a Tm), element i the counter value of input i; the reads store only into elements
// that exist (the Tolv split re-creates a list that is too small). All operations take the
// serial-port control and the TCP control of the collector's open link first.
namespace orvo {

// The ";" fields of a device answer, counted from 0 (a closing ";" opens no further field).
std::vector<std::string> AnswerFieldList(const std::string& answer);

// Family dispatch with retries. A station ("QUELM", "MOD" or "MB" in the upper-cased type)
// reads its current values; a Tolv logger its record; a Kesk or Brask device its record in up
// to `tries` + 1 attempts, each failure counted in AnzFehler, with a pause of event-loop
// passes between attempts on a modem link. 0 read; the failing read's result; -1 for a type
// of no family (nothing is sent). `tries` must stay below 255.
int32_t Tolv_LesePosAllgemein(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                              TolvTyp& tolv, int16_t datei, int32_t slot,
                              std::vector<int32_t>& werte, int32_t tries, bool aktualisieren);

// Family dispatch with one attempt for Kesk and Brask, for the slave-information readers;
// inputs are never updated. A "QUELM", "MOD" or "KESK08 MB" type at slot 0 also reads the
// station's current values, whose outcome then counts. -1 for a type of no family.
int32_t Tolv_LesePosEinfach(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                            TolvTyp& tolv, int16_t datei, int32_t slot, std::vector<int32_t>& werte,
                            int32_t tries);

// A Tolv logger's record (function 9) split into the value list; with `aktualisieren` the
// inputs take the new readings. 0 read, -1 the request or its answer failed,
// kRecordValuePastLong (tolv_commands.h) a value past the Long range (nothing stored).
int32_t Tolv_LeseSatz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                      TolvTyp& tolv, int16_t datei, int32_t slot, std::vector<int32_t>& werte,
                      int32_t tries, bool aktualisieren);

// A Kesk or Brask record: " y", the node in four digits, the command, the slot, "x ". Older
// firmware sends "06" (file 0), "19" (file 1), "01" (slot 0) or "14" (slot -1), the last two
// without a slot, which give the current values with the PC's time minus 1 s as element 0;
// firmware 2.9 to below 6 other than 3 reads blocks (Brask_LeseSatzAB6). The firmware text
// keeps its points turned into commas. 0 read; -1 the transport failed, fewer than 6 fields
// or an answer for another slot; kRecordValuePastLong a value past the Long range (nothing is
// stored then); the
// block read's results. `antwort` receives the answer when it holds "1" on entry.
int32_t Brask_LeseSatz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                       TolvTyp& tolv, int32_t slot, int16_t datei, std::vector<int32_t>& werte,
                       std::string& antwort, bool aktualisieren);

// A block of the newer Kesk and Brask firmware: "A6" while GeraetTm lies before BlockTm, else
// "B6" (file 0), "19" (file 1) or "14" (slot -1). The answer holds the slot, k (k + 1 inputs),
// the record time, the counter values, and for "A6"/"B6" the block time and one raw value per
// input: "A6" sets GeraetTm and the inputs' PMom, "B6" BlockTm and ZStand, and both the trend
// once the two block times lie within 900 s. 0 read; -3 an answer for another slot; -1 the
// transport failed; kRecordValuePastLong a value past the Long range (nothing is stored then).
int32_t Brask_LeseSatzAB6(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                          TolvTyp& tolv, int32_t slot, int16_t datei, std::vector<int32_t>& werte,
                          std::string& antwort);

}  // namespace orvo
