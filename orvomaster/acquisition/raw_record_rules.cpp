/*
 * Turns a record into its per-device value rules, tests for a central station and reads a register
 * as a single. Each entry of kSpecialDevices is matched against the record's node address (as text
 * or as a number) or its collector name. Every match switches on its flag through a pointer to a
 * member of RawRecordRules.
 */
#include "orvomaster/acquisition/raw_record_rules.h"

#include <cmath>
#include <string>

#include "orvomaster/mbus/register_values.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// How a device of the table below is named.
enum class NamedBy {
  kNodeText,    // KNOTENADR as it stands
  kNodeNumber,  // the number value of KNOTENADR
  kIername,     // the collector's name
};

struct SpecialDevice {
  NamedBy by;
  const char* name;
  // A pointer to member lets one loop set whichever flag an entry names.
  bool RawRecordRules::*rule;
};

// The devices that get their own treatment.
constexpr SpecialDevice kSpecialDevices[] = {
    {NamedBy::kNodeText, "6503", &RawRecordRules::swapped_float_inputs_24_25},
    {NamedBy::kNodeNumber, "2520", &RawRecordRules::wrap_input_9},
    {NamedBy::kNodeNumber, "5001", &RawRecordRules::shift_file_4_on_v108},
    {NamedBy::kIername, "Z9001", &RawRecordRules::hundreds_input_1_file_5},
    {NamedBy::kIername, "Z9003", &RawRecordRules::analog_file_3_on_v106},
    {NamedBy::kIername, "Z2519", &RawRecordRules::insert_by_sql},
    {NamedBy::kIername, "Z2520", &RawRecordRules::insert_by_sql},
};

bool Names(const SpecialDevice& device, const TolvTyp& record) {
  std::string node = record.KNOTENADR.str();
  switch (device.by) {
    case NamedBy::kNodeText:
      return node == device.name;
    case NamedBy::kNodeNumber:
      // Compared as numbers through Val, so a node written "02520" still matches "2520".
      return vb::Val(node) == vb::Val(device.name);
    case NamedBy::kIername:
      // Exact and case-sensitive: "z2520" does not match "Z2520".
      return record.iername == device.name;
  }
  // Reached only for an enum value outside the three listed.
  return false;
}

}  // namespace

RawRecordRules RawRecordRulesFor(const TolvTyp& record) {
  RawRecordRules rules;
  for (const SpecialDevice& device : kSpecialDevices) {
    // Every matching entry sets its flag, so one record can get several rules.
    if (Names(device, record)) rules.*device.rule = true;
  }
  return rules;
}

bool IstZentrale(const TolvTyp& record) {
  // The IERTyp tests keep the letter case as written, while iername is upper-cased before its
  // test.
  return record.IERTyp.starts_with("Quelm") ||
         record.IERTyp.find("Multibox") != std::string::npos ||
         vb::UCase(record.iername).starts_with("Z");
}

std::optional<double> SingleAusRegister(double value, bool swap_words) {
  double whole = std::nearbyint(value);  // the default rounding mode: half to even
  // Written as a negated range test so that a NaN also fails and gives no value.
  if (!(whole >= -2147483648.0 && whole <= 4294967295.0)) return std::nullopt;
  // 3248488448 passes through int64 and uint32 and then becomes the int32 -1046478848, the same
  // pattern as that signed input.
  auto pattern = static_cast<uint32_t>(static_cast<int64_t>(whole));
  return Float32AusLong(static_cast<int32_t>(pattern), swap_words);
}

}  // namespace orvo
