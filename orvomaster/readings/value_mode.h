#pragma once

#include "orvomaster/devices/tolv_typ.h"

// Whether a collector's raw value columns hold meter readings or pulses per record. One rule
// for every reader of raw rows, so that the counter files, zaehlerstaende and the portal see a
// collector's values alike whoever starts the run.
namespace orvo {

// True when the value columns hold absolute readings: the record's ZStandAbsolut, or a
// collector whose firmware (SlaveVersion read as a number) is 6 or newer, or node "1003",
// whose first input always delivers readings.
bool WerteSindZaehlerstaende(const TolvTyp& record);

}  // namespace orvo
