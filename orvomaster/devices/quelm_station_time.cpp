/*
 * Turns station time values into Tm numbers by adding kStationTimeStart, or into formatted date
 * text.
 */
#include "orvomaster/devices/quelm_station_time.h"

#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/convert.h"
#include "platform/vb/format.h"

namespace orvo {

namespace vb = platform::vb;

vb::Variant Quelm_ZeitInText(const vb::Variant& value, bool asText, std::string_view format) {
  int32_t tm = vb::CLng(vb::Variant(vb::CDbl(value) + kStationTimeStart));
  if (asText) return vb::Format(TmToDate(tm), format);
  // A station value of 0 lands exactly on kStationTimeStart and is returned as 0, not as that
  // start.
  if (tm == kStationTimeStart) tm = 0;
  return vb::Variant::Long(tm);
}

int32_t StationFieldTm(std::string_view field, int32_t offset) {
  return vb::CLng(vb::Variant(vb::CDbl(vb::Variant(field)) + kStationTimeStart + offset));
}

}  // namespace orvo
