#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"

// The progress file of a logger (DatenPath + name + "\" + name + ".cfg"): where its last
// memory readout ended, in section "DatenHolen", for the people who look after the devices.
// No part of the program reads it back.
namespace orvo {

// Writes the keys "PeakLastReadPosASCII", "PeakLastReadTmASCII" and
// "PeakLastReadDatumUhrzeitASCII" (TmToText) of the last stored record into the progress file
// of collector `name` below `daten_path` (ending in "\").
void WriteLoggerProgress(const std::string& daten_path, const std::string& name,
                         int32_t last_position, Tm last_tm);

}  // namespace orvo
