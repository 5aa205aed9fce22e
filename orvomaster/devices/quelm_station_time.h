#pragma once

#include <cstdint>
#include <string_view>

#include "platform/vb/variant.h"

// Station times: a Quelm station counts seconds since 01.01.1980 00:00:00, which is Tm
// 315532800.
namespace orvo {

// Tm of 01.01.1980 00:00:00, the start of the station's time count.
inline constexpr int32_t kStationTimeStart = 315532800;

// A station time as a Tm, or with `asText` as the text of that moment in `format`. The Tm is
// the value plus 315532800 rounded half to even to a Long, except that station time 0 gives
// Tm 0 (its text is still 01.01.1980 00:00:00). A value that is no number raises error 13, a
// Tm outside the Long range error 6.
platform::vb::Variant Quelm_ZeitInText(const platform::vb::Variant& value, bool asText,
                                       std::string_view format = "");

// A station time given as an answer field, read as a number under the program's regional
// settings, as a Tm plus `offset` (the summer hour where the reader adds it). A field that is
// no number raises error 13, a Tm outside the Long range error 6.
int32_t StationFieldTm(std::string_view field, int32_t offset);

}  // namespace orvo
