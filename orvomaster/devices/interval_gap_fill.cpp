/*
 * Passes the gap fill to the counter files' interval filler, with the end time converted to a
 * Long.
 */
#include "orvomaster/devices/interval_gap_fill.h"

#include "orvomaster/counterfiles/p15_gaps.h"
#include "platform/vb/convert.h"

namespace orvo {

int32_t Tolv_LueckenAuffuellen(const std::string& path, const platform::vb::Variant& end_tm) {
  return RB_15pLueckenFuellenIntervall(path, platform::vb::CLng(end_tm));
}

}  // namespace orvo
