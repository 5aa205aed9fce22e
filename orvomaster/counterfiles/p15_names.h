#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

// The names of 15-minute value files. A station input's file lies in base + "S" + station
// (4 digits) + "\"; its name is "z" + input (at least 2 digits, so inputs from 100 keep the
// "z") + "a015p.dat" for a 15-minute series (interval 0 or 15), and "z" + input + "a" +
// interval (4 digits) + ".dat" for every other interval, so that series of different
// intervals never share a file. A meter's files lie in the meter folder.
namespace orvo {

// Station below 0: RB_15pDateiNameMeter(meterOrdner, input, interval, station, interval);
// station 0: ""; otherwise the station input's file under `basis`.
std::string RB_15pDateiName(const std::string& basis, const std::string& meterOrdner,
                            int32_t station, int32_t eingang, int32_t intervall);

// Station -1: meter number (8 digits) + ".15p", or "." + extension (3 digits) when the
// extension is not 0; station -2: the meter's RB6 file for `tarif`; others "".
std::string RB_15pDateiNameMeter(const std::string& meterOrdner, int32_t zaehlerNr,
                                 int32_t erweiterung, int32_t station, int32_t tarif);

// The file of a collector's input under DatenPath. `station` is a number or a text ("S2519"
// reads as 2519; "VIRTUELL" and "VBZ" mean a meter's file in `ordner`, as does -1); input -1
// names the station's log file.
std::string RB_15pDateiNameEingang(const std::string& ordner, const platform::vb::Variant& station,
                                   int32_t eingang, int32_t intervall);

}  // namespace orvo
