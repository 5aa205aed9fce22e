#include "orvomaster/mbus/reply_fields.h"

#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/devices/quelm_station_time.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

bool ReadInteger(std::string_view text, int32_t& target) {
  return SkipOnFault([&] { target = vb::CLng(vb::Variant(text)); });
}

bool RoundToLong(double number, int32_t& target) {
  return SkipOnFault([&] { target = vb::CLng(vb::Variant(number)); });
}

bool ReadLeadingNumber(std::string_view text, double& target) {
  return SkipOnFault([&] { target = vb::Val(text); });
}

bool ReadValue(std::string_view text, int32_t& target) {
  double number = 0;
  return ReadLeadingNumber(text, number) && RoundToLong(number, target);
}

bool ReadReal(std::string_view text, double& target) {
  return SkipOnFault([&] { target = vb::CDbl(vb::Variant(text)); });
}

bool ReadByte(std::string_view text, uint8_t& target) {
  return SkipOnFault([&] { target = vb::CByte(vb::Variant(text)); });
}

bool ReadNumberText(std::string_view text, double& target) {
  target = ZahlAusText(vb::Variant(text), "");
  return true;
}

bool ReadStationTime(std::string_view text, int32_t& target) {
  int32_t seconds = 0;
  return ReadValue(text, seconds) && SkipOnFault([&] {
           target = vb::CLng(Quelm_ZeitInText(vb::Variant::Long(seconds), false));
         });
}

}  // namespace orvo
