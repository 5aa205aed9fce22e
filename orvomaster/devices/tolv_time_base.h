#pragma once

#include <cstdint>
#include <string_view>

// The time base of Tolv loggers whose clock runs a fixed number of years behind: firmware
// above 1.64 and below 1.73 keeps it 8 years back, every logger of Mandant "1100" 28 years.
// The serial-number read stores the base in `TmBasis`; the readers of device times add it.
namespace orvo {

// The version number of a firmware text such as "V1.70": characters 2 to 5 read as a number
// under the program's number rule, so "1.70" may come out as 1.7 or as 170. -1 for an empty
// text.
double Tolv_FirmwareVersion(std::string_view firmware);

// The time base in seconds for a version number: 883612800 (28 years) under Mandant "1100",
// else 252460800 (8 years) for 1.64 < v < 1.73 or 164 < v < 173, else 0.
int32_t Tolv_ZeitBasis(double version);

// What to add to the device seconds `device_seconds`: the base, unless either is not above 0
// or the shifted time would lie more than 10 seconds in the future (then the device time is
// taken to be unshifted already, and 0 is added).
int32_t Tolv_ZeitBasisAnwenden(int32_t device_seconds, int32_t time_base);

}  // namespace orvo
