#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

namespace orvo {

// Continues the series of an interval value file (one Long per sample, the interval in minutes
// in the header) with zero samples, one per interval from its newest sample up to `end_tm` (a
// Tm, given as a number or a numeric text), and sets the header's newest slot, back pointer and
// newest time (the end time itself). Logs "Füllen von " + path + " auf " + the time text of the
// end. The fill is the counter files' interval filler (RB_15pLueckenFuellenIntervall): the
// header's newest slot counts from 0, so the newest real sample is never overwritten. A gap of
// more than a ring writes one full ring of zeros and moves the newest slot on by the rest.
// Results: 0 done, also when nothing was missing or the end lies before the newest time (file
// unchanged); -1 the header was not readable, the interval is 0 (nothing written) or the file
// is busy. An end time that is no number raises VbError 13; file errors during the fill raise.
int32_t Tolv_LueckenAuffuellen(const std::string& path, const platform::vb::Variant& end_tm);

}  // namespace orvo
