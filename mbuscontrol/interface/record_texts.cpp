/*
 * Builds the texts shown for one decoded data record. The data-field and function codings map to
 * fixed five-character words through lookup tables. A special record (data-field low nibble 0xF)
 * shows its raw bytes as digits. Otherwise the stored value text is returned as it is, or, when
 * scaled, read as a number and multiplied by the unit factor from VIBInterpret2.
 * UnchangedValueText follows the same branch order, so it gives a pointer exactly where
 * RecordValueText would return the stored text unchanged.
 */
#include "mbuscontrol/interface/record_texts.h"

#include <algorithm>

#include "mbuscontrol/engine/record_values.h"
#include "mbuscontrol/engine/value_information.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Only the low nibble is tested, so both 0x0F and 0x1F count as special.
bool IsSpecial(const MBDataRecord& record) { return (record.dataField & 0x0F) == 0x0F; }

// The raw bytes of a special record, each as three decimal or two hexadecimal digits.
std::string RawValueText(const MBDataRecord& record, bool decimal) {
  const std::string& raw = *record.valueText;
  // The byte count is capped by both the stored text's size and the record's declared length, so a
  // declared length longer than the text never reads past it.
  const std::size_t count =
      std::min<std::size_t>(raw.size(), static_cast<std::size_t>(record.valueTextLength));
  return ByteDigits(reinterpret_cast<const unsigned char*>(raw.data()), count, decimal);
}

}  // namespace

const char* DataFieldText(int32_t field) {
  static const char* const kTexts[16] = {"-----", "INT1 ", "INT2 ", "INT3 ", "INT4 ", "REAL4",
                                         "INT6 ", "INT8 ", "Selct", "BCD2 ", "BCD4 ", "BCD6 ",
                                         "BCD8 ", "Vari ", "BCD12", "Spec "};
  return field >= 0 && field < 16 ? kTexts[field] : "Unknw";
}

const char* FunctionFieldText(int32_t field) {
  static const char* const kTexts[4] = {"Inst ", "Max  ", "Min  ", "Error"};
  return field >= 0 && field < 4 ? kTexts[field] : "Unknw";
}

const std::string* UnchangedValueText(const MBDataRecord& record, bool scaled) {
  if (!record.valueText || IsSpecial(record) || scaled) return nullptr;
  return &*record.valueText;
}

std::string RecordValueText(const MBTelegram& answer, const MBDataRecord& record, bool decimal,
                            bool scaled) {
  if (!record.valueText) return {};
  if (IsSpecial(record)) return RawValueText(record, decimal);
  if (!scaled) return *record.valueText;
  const NormalisedUnit unit = VIBInterpret2(answer.status, record.vib.data(), record.vibLength);
  // A unit class at or above kNoUnitClass has no factor to apply, so the text passes through
  // unscaled.
  if (unit.unitClass >= kNoUnitClass) return *record.valueText;
  // The scaled value is always written by RealText; for example, a value text "12" with a factor
  // of 0.001 becomes RealText(0.012).
  return RealText(ReadDecimalNumber(*record.valueText) * unit.factor);
}

}  // namespace mbus
