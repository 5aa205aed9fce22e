#pragma once

#include <cstdint>
#include <string>

// Reading one period of a 15-minute series for the consumption lists.
namespace orvo {

// Sums the samples of `pfad` (a stored path holding "15p" or "15P") whose Tm lies from
// `startTm` to `endTm`, both included; values of a meter's ".15p" file are hundredths. A
// start at or before the oldest sample is moved to the oldest Tm in the caller's variable.
// `maxWert` receives the largest sample of a period of 900 s or more as a rate per hour and
// `maxTm` its Tm. With a trace file name each sample in the period appends a line
// "Tm;value;sum;date text;count;seconds since the previous sample;". Returns the number of
// samples (above 0); -1 not a 15-minute file or its header unreadable (a missing file is
// deleted; outputs untouched but maxWert 0); otherwise, when no sample was counted, outputs 0
// and -5 for a start after the end, -3 for one after the newest sample, else -2. A failed
// read leaves its text in LetzterFehler and the slot counts as unwritten.
int32_t RB_15pLesen(const std::string& pfad, int32_t& startTm, int32_t endTm, double& summe,
                    const std::string& traceDatei, double& maxWert, int32_t& maxTm);

}  // namespace orvo
