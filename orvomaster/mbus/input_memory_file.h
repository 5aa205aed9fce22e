#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"

// Which memory file of a collector holds an input's values, for the readings entry, the
// counter-file writer and the portal import.
namespace orvo {

// The memory-file number of input `eingNr` of the collector, or -1 when nothing covers it.
// `offset` receives the number to subtract from the input number to get its column in that file;
// it is left as it was when the result is -1. The fixed input ranges of the stations decide
// first (1-32: file 0; 33-64: 6; 65-128: 4; 129-148: 5, offset 128, or 127 for station 9002;
// 149-160: 3), a collector with exactly one memory file overrides them with file 0, and the
// collector's memory-file list overrides both: the first file whose input range holds the
// input gives its index and its offset.
int16_t EingangsArtErmitteln(const TolvTyp& tolv, int32_t eingNr, int32_t& offset);

}  // namespace orvo
