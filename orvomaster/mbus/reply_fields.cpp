/*
 * Turns the ';'-fields of a station reply into numbers by running each platform conversion inside
 * SkipOnFault and returning its boolean result. ReadValue and ReadStationTime chain two steps with
 * &&, so the second step runs only after the first succeeded. The first step writes a local, so
 * only the last step can write the caller's target.
 */
#include "orvomaster/mbus/reply_fields.h"

#include "orvomaster/devices/quelm_station_time.h"
#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

bool ReadInteger(std::string_view text, int32_t& target, std::string* fault) {
  return SkipOnFault([&] { target = vb::CLng(vb::Variant(text)); }, fault);
}

bool RoundToLong(double number, int32_t& target, std::string* fault) {
  return SkipOnFault([&] { target = vb::CLng(vb::Variant(number)); }, fault);
}

bool ReadLeadingNumber(std::string_view text, double& target, std::string* fault) {
  return SkipOnFault([&] { target = vb::Val(text); }, fault);
}

bool ReadValue(std::string_view text, int32_t& target, std::string* fault) {
  // The leading number goes into a local, so a failure of either step leaves target as it was;
  // "13.5 kW" gives 13.5, which rounds half to even to 14.
  double number = 0;
  return ReadLeadingNumber(text, number, fault) && RoundToLong(number, target, fault);
}

bool ReadReal(std::string_view text, double& target, std::string* fault) {
  return SkipOnFault([&] { target = vb::CDbl(vb::Variant(text)); }, fault);
}

bool ReadByte(std::string_view text, uint8_t& target, std::string* fault) {
  return SkipOnFault([&] { target = vb::CByte(vb::Variant(text)); }, fault);
}

// The fault pointer is unused. ZahlAusText is not wrapped in SkipOnFault, so the function returns
// true and nothing here catches an error it raises.
bool ReadNumberText(std::string_view text, double& target, std::string*) {
  target = ZahlAusText(vb::Variant(text), "");
  return true;
}

bool ReadStationTime(std::string_view text, int32_t& target, std::string* fault) {
  // The seconds come from ReadValue, so trailing text is ignored: "100 s" counts as 100 and ends
  // as 315532900 in the test.
  int32_t seconds = 0;
  return ReadValue(text, seconds, fault) &&
         SkipOnFault(
             [&] { target = vb::CLng(Quelm_ZeitInText(vb::Variant::Long(seconds), false)); },
             fault);
}

}  // namespace orvo
