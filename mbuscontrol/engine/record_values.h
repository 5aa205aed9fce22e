#ifndef MBUSCONTROL_ENGINE_RECORD_VALUES_H_
#define MBUSCONTROL_ENGINE_RECORD_VALUES_H_

#include <cstdint>
#include <optional>
#include <string>

namespace mbus {

// The value of one data record in every data field coding, as numbers and as text.
//
// The decoders take the frame (`length` bytes, the last two checksum and stop byte), the running
// position of the first value byte and the record's value fields. *intValue holds the multiplier
// 1, 10 or 100 on entry and the (multiplied) value on return. A value that does not lie before
// the checksum is not decoded: the position stays and the record keeps no value text.
struct ValueOutputs {
  int64_t* intValue;
  float* realValue;
  std::optional<std::string>* valueText;
  int32_t* valueTextLength;
};

// Mode 1: least significant byte first (CI 72h); a text of LVAR characters arrives reversed.
void ExtractValueMode1(int dataField, const unsigned char* data, int length, int* position,
                       const ValueOutputs& out);

// Mode 2: most significant byte first (CI 76h).
void ExtractValueMode2(int dataField, const unsigned char* data, int length, int* position,
                       const ValueOutputs& out);

// Evaluates the most significant byte of a BCD value whose first byte is data[*position]:
// nibbles A-C of its high nibble count 10-12, D marks an error, E counts -2 (an error when the
// low nibble is E too) and F makes the value negative. Adds the byte to *value; sets *handled
// to 1. For a data field that is not BCD only *handled is set.
void CheckBcdTopByte(int dataField, const unsigned char* data, const int* position, int64_t* value,
                     int* error, int* handled, int* negative);

// The text of a date or time value by its data field: 2 (type G) "15.03.2011 ", 4 (type F)
// "S15.03.2011 10:30" (S for summer time), 6 (type I) the type F text with ":" and the
// seconds, "S15.03.2011 10:30:45", 3 (type J) "10:30:45". Nothing for any other data field:
// such a record keeps its numeric text.
std::optional<std::string> DateText(int dataField, int64_t value);

// A REAL value as the control prints it: six decimals in scientific notation with at least
// three exponent digits, e.g. 1.000000e+000, whatever the process locale.
std::string RealText(double value);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_RECORD_VALUES_H_
