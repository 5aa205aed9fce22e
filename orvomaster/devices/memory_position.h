#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// The slot of the peak ring in which the record of a date lies, found by reading record times
// from the device and moving towards the date. Slots are numbered 1 to AnzPeak and every slot
// arithmetic wraps around the ring (the slot before 1 is AnzPeak).
namespace orvo {

// The record time in `slot` of memory file `datei`: a Tm, 0 or more; -2 the read failed; -1
// when the type text holds none of "Brask", "Tolv", "Kesk" in exactly that case (nothing is
// sent).
int32_t Tolv_LeseTmAufPlatz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                            TolvTyp& tolv, int16_t datei, int32_t slot);

// Searches the slot of `datum` (a date value, or a Tm as a number) in memory file `datei`
// (records every 900 s in file 0, every 60 s in file 1; the probes read that file), starting
// from an estimate off the
// collector's current slot and its time. `richtung` "<=" wants the record at or less than one
// interval before the date, ">=" the one at or at most one interval after it; an empty text
// becomes "<=". A record less than one interval off on the wrong side gives its neighbour.
// `probe_counter` grows by one for each probe. Result: the slot, with its record time in
// `found_tm` (with "<=" and a neighbour, the time of the record probed last); -2 once the
// counter passes 50; -3 a probe failed, a file other than 0 and 1, or AnzPeak below 1. With
// -2 and -3 `found_tm` is 0.
int32_t Tolv_SucheSpeicherplatzFuerDatum(platform::serial::SerialPort& comm,
                                         platform::net::Winsock& tcp, TolvTyp& tolv, int16_t datei,
                                         const platform::vb::Variant& datum, int32_t& found_tm,
                                         int32_t& probe_counter, std::string& richtung);

}  // namespace orvo
