// The texts of one decoded data record as the record getters and the cooked answer texts show
// them: the data-field and function words, and the value text.
#ifndef MBUSCONTROL_INTERFACE_RECORD_TEXTS_H_
#define MBUSCONTROL_INTERFACE_RECORD_TEXTS_H_

#include <cstdint>
#include <string>

#include "mbuscontrol/engine/mb_telegram.h"

namespace mbus {

// Five characters for a data-field coding: "-----", "INT1 " ... "Spec "; "Unknw" beyond 15.
const char* DataFieldText(int32_t field);

// Five characters for a function field: "Inst ", "Max  ", "Min  ", "Error"; "Unknw" otherwise.
const char* FunctionFieldText(int32_t field);

// The value of a record: nothing without value data; the stored bytes of a special record
// (coding 15) as three decimal or two hexadecimal digits each; else the stored value text.
// `scaled` multiplies a number with a unit by the factor of its unit class and writes it as
// 1.234500e+002 (the decimal form in both radixes).
std::string RecordValueText(const MBTelegram& answer, const MBDataRecord& record, bool decimal,
                            bool scaled);

// The record's stored value text where RecordValueText gives it unchanged (a value text that is
// neither of a special record nor scaled); nullptr otherwise.
const std::string* UnchangedValueText(const MBDataRecord& record, bool scaled);

}  // namespace mbus

#endif  // MBUSCONTROL_INTERFACE_RECORD_TEXTS_H_
