#include "orvomaster/mbus/reply_fields.h"

#include <functional>

#include "orvomaster/foundation/number_text.h"
#include "orvomaster/mbus/station_time.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Runs one conversion; a VB run-time error of it means the conversion failed.
bool Converted(const std::function<void()>& convert) {
  try {
    convert();
    return true;
  } catch (const vb::VbError&) {
    return false;
  }
}

}  // namespace

bool ReadInteger(std::string_view text, int32_t& target) {
  return Converted([&] { target = vb::CLng(vb::Variant(text)); });
}

bool RoundToLong(double number, int32_t& target) {
  return Converted([&] { target = vb::CLng(vb::Variant(number)); });
}

bool ReadLeadingNumber(std::string_view text, double& target) {
  return Converted([&] { target = vb::Val(text); });
}

bool ReadValue(std::string_view text, int32_t& target) {
  double number = 0;
  return ReadLeadingNumber(text, number) && RoundToLong(number, target);
}

bool ReadReal(std::string_view text, double& target) {
  return Converted([&] { target = vb::CDbl(vb::Variant(text)); });
}

bool ReadByte(std::string_view text, uint8_t& target) {
  return Converted([&] { target = vb::CByte(vb::Variant(text)); });
}

bool ReadNumberText(std::string_view text, double& target) {
  target = ZahlAusText(vb::Variant(text), "");
  return true;
}

bool ReadStationTime(std::string_view text, int32_t& target) {
  int32_t seconds = 0;
  return ReadValue(text, seconds) &&
         Converted([&] { target = vb::CLng(Quelm_ZeitInText(vb::Variant::Long(seconds), false)); });
}

}  // namespace orvo
