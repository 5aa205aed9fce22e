#include "mbuscontrol/engine/record_values.h"

#include <charconv>
#include <cstring>

#include "mbuscontrol/engine/meter_text.h"
#include "mbuscontrol/engine/record_walk.h"

namespace mbus {

namespace {

// Number of value bytes of a fixed-length data field.
int FixedValueBytes(int dataField) {
  return NumberOfValueBytes(static_cast<unsigned char>(dataField & 0x0F), 0);
}

bool IsBcd(int dataField) {
  return dataField == 9 || dataField == 10 || dataField == 11 || dataField == 12 || dataField == 14;
}

// 10^exponent for exponents 0 to 18 (a BCD value has at most 12 digits).
int64_t PowerOfTen(int exponent) {
  static constexpr int64_t kPowers[19] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000,
                                          10000000000000,
                                          100000000000000,
                                          1000000000000000,
                                          10000000000000000,
                                          100000000000000000,
                                          1000000000000000000};
  return kPowers[exponent];
}

// Multiplication that wraps like the hardware does instead of overflowing.
int64_t WrappingMultiply(int64_t a, int64_t b) {
  return static_cast<int64_t>(static_cast<uint64_t>(a) * static_cast<uint64_t>(b));
}

// Extra BCD digits that a multiplier of 10 or 100 adds to the text.
int ExtraDigits(int64_t multiplier) {
  if (multiplier == 10) return 1;
  if (multiplier == 100) return 2;
  return 0;
}

// Decimal text of an integer, "-" in front when negative.
std::string DecimalText(int64_t value) { return std::to_string(value); }

// Writes two decimal digits of a number (its last two) at `out`; returns the position after them.
char* PutTwoDigits(char* out, unsigned number) {
  out[0] = static_cast<char>('0' + number / 10 % 10);
  out[1] = static_cast<char>('0' + number % 10);
  return out + 2;
}

char* PutText(char* out, const char* text) {
  while (*text != '\0') *out++ = *text++;
  return out;
}

// Writes the text of a type F date and time (date word in the upper 16 bits, "S" for summer
// time), or of a type G date in the lower 16 bits of `v` when `withTime` is false, at `out`
// (at most 18 characters); returns the position after it.
char* PutDateAndTime(char* out, uint32_t v, bool withTime) {
  const uint32_t w = withTime ? v >> 16 : v & 0xFFFF;
  if (withTime && (v & 0x8000)) *out++ = 'S';
  const unsigned day = w & 0x1F;
  out = day == 0 ? PutText(out, "--") : PutTwoDigits(out, day);
  *out++ = '.';
  const unsigned month = (w >> 8) & 0x0F;
  out = month == 15 ? PutText(out, "--") : PutTwoDigits(out, month);
  *out++ = '.';
  const unsigned year = ((w >> 12) << 3) + ((w >> 5) & 7);
  if (year >= 100) {
    out = PutText(out, "----");
  } else {
    out = PutText(out, year >= 97 ? "19" : "20");
    out = PutTwoDigits(out, year);
  }
  *out++ = ' ';
  if (withTime) {
    out = PutTwoDigits(out, (v >> 8) & 0x1F);
    *out++ = ':';
    out = PutTwoDigits(out, v & 0x3F);
  }
  return out;
}

// The last `width` (at most 24) decimal digits of |value|, filled with '0' on the left, "-" in
// front when the value is negative.
std::string FixedWidthDigits(int64_t value, int width) {
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[32];
  char* const first = digits + 1;
  for (int i = width - 1; i >= 0; --i) {
    first[i] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  }
  if (value < 0) {
    digits[0] = '-';
    return std::string(digits, static_cast<std::size_t>(width) + 1);
  }
  return std::string(first, static_cast<std::size_t>(width));
}

// Two characters per byte, high nibble first, each nibble added to '0' (A-F become ':' to '?').
void AppendBcdDigits(unsigned char byte, std::string* text) {
  text->push_back(static_cast<char>('0' + (byte >> 4)));
  text->push_back(static_cast<char>('0' + (byte & 0x0F)));
}

void AppendHexDigits(unsigned char byte, std::string* text) {
  static const char kHex[] = "0123456789ABCDEF";
  text->push_back(kHex[byte >> 4]);
  text->push_back(kHex[byte & 0x0F]);
}

void SetText(std::string text, const ValueOutputs& out) {
  *out.valueTextLength = static_cast<int32_t>(text.size());
  *out.valueText = std::move(text);
}

// Decodes a fixed-length value whose n bytes, least significant first, are bytes[0..n-1].
// multiplier is the m of the record.
void DecodeFixed(int dataField, const unsigned char* bytes, int64_t multiplier,
                 const ValueOutputs& out) {
  const int n = FixedValueBytes(dataField);
  if (dataField == 5) {
    uint32_t bits = 0;
    for (int i = n - 1; i >= 0; --i) bits = (bits << 8) | bytes[i];
    float value;
    std::memcpy(&value, &bits, sizeof value);
    *out.realValue = value * static_cast<float>(multiplier);
    SetText(RealText(*out.realValue), out);
    return;
  }
  if (IsBcd(dataField)) {
    int64_t value = 0;
    int error = 0;
    int handled = 0;
    int negative = 0;
    int position = 0;
    CheckBcdTopByte(dataField, bytes, &position, &value, &error, &handled, &negative);
    for (int j = 0; j < n - 1; ++j) {
      value += (bytes[j] >> 4) * PowerOfTen(2 * j + 1) + (bytes[j] & 0x0F) * PowerOfTen(2 * j);
    }
    value = WrappingMultiply(value, multiplier);
    if (error) value = 0;
    if (negative) value = -value;
    *out.intValue = value;
    SetText(FixedWidthDigits(value, 2 * n + ExtraDigits(multiplier)), out);
    return;
  }
  // INT1 to INT8: two's complement.
  uint64_t raw = 0;
  for (int i = n - 1; i >= 0; --i) raw = (raw << 8) | bytes[i];
  if (n < 8 && (raw & (uint64_t{1} << (8 * n - 1)))) raw |= ~uint64_t{0} << (8 * n);
  *out.intValue = WrappingMultiply(static_cast<int64_t>(raw), multiplier);
  SetText(DecimalText(*out.intValue), out);
}

// Decodes a variable-length value (LVAR byte at data[*position]). msbFirst: the bytes arrive
// most significant first (mode 2) and a text in reading order.
void DecodeVariable(const unsigned char* data, int length, int* position, bool msbFirst,
                    const ValueOutputs& out) {
  const int end = length - 2;
  const int p = *position;
  if (p < 0 || p >= end) return;
  const unsigned char lvar = data[p];
  const int total = NumberOfValueBytes(0x0D, lvar);
  if (total < 0 || p + total > end) return;  // reserved LVAR or value beyond the frame
  const int n = total - 1;
  const unsigned char* bytes = data + p + 1;
  // Byte i in significance order, most significant first.
  auto significant = [&](int i) { return msbFirst ? bytes[i] : bytes[n - 1 - i]; };
  std::string text;
  if (lvar <= 0xBF) {
    for (int i = 0; i < n; ++i) AppendMeterCharacter(text, significant(i));
  } else if (lvar <= 0xDF) {
    if (lvar >= 0xD0) text.push_back('-');
    for (int i = 0; i < n; ++i) AppendBcdDigits(significant(i), &text);
  } else {
    for (int i = 0; i < n; ++i) AppendHexDigits(significant(i), &text);
  }
  SetText(std::move(text), out);
  *position = p + total;
}

}  // namespace

void ExtractValueMode1(int dataField, const unsigned char* data, int length, int* position,
                       const ValueOutputs& out) {
  const int64_t multiplier = *out.intValue;
  *out.realValue = 0.0f;
  *out.intValue = 0;
  out.valueText->reset();
  *out.valueTextLength = 0;
  if (dataField == 0 || dataField == 8 || dataField == 15) {
    *out.valueText = std::string();
    *out.valueTextLength = 1;
    return;
  }
  if (dataField == 13) {
    DecodeVariable(data, length, position, false, out);
    return;
  }
  const int n = FixedValueBytes(dataField);
  if (*position < 0 || *position + n > length - 2) return;
  DecodeFixed(dataField, data + *position, multiplier, out);
  *position += n;
}

void ExtractValueMode2(int dataField, const unsigned char* data, int length, int* position,
                       const ValueOutputs& out) {
  if (dataField == 0 || dataField == 8 || dataField == 15) return;
  if (dataField == 13) {
    out.valueText->reset();
    *out.valueTextLength = 0;
    DecodeVariable(data, length, position, true, out);
    return;
  }
  const int n = FixedValueBytes(dataField);
  if (*position < 0 || *position + n > length - 2) return;
  unsigned char reversed[8];
  for (int i = 0; i < n; ++i) reversed[i] = data[*position + n - 1 - i];
  const int64_t multiplier = *out.intValue;
  *out.realValue = 0.0f;
  *out.intValue = 0;
  out.valueText->reset();
  *out.valueTextLength = 0;
  DecodeFixed(dataField, reversed, multiplier, out);
  *position += n;
}

void CheckBcdTopByte(int dataField, const unsigned char* data, const int* position, int64_t* value,
                     int* error, int* handled, int* negative) {
  *error = 0;
  *negative = 0;
  if (!IsBcd(dataField)) {
    *handled = 1;
    return;
  }
  const int k = FixedValueBytes(dataField) - 1;
  const int64_t high = PowerOfTen(2 * k + 1);
  const int64_t low = PowerOfTen(2 * k);
  const unsigned char byte = data[*position + k];
  const int highNibble = byte >> 4;
  const int lowNibble = byte & 0x0F;
  switch (highNibble) {
    case 0xA:
    case 0xB:
    case 0xC:
      *value = highNibble * high + lowNibble * low;
      break;
    case 0xD:
      *error = 1;
      break;
    case 0xE:
      *value = -2 * high + lowNibble * low;
      if (lowNibble == 0xE) *error = 1;
      break;
    case 0xF:
      *value += lowNibble * low;
      *negative = 1;
      break;
    default:
      *value += highNibble * high + lowNibble * low;
      break;
  }
  *handled = 1;
}

std::optional<std::string> DateText(int dataField, int64_t value) {
  const uint64_t v = static_cast<uint64_t>(value);
  char text[32];
  char* end = text;
  switch (dataField) {
    case 2:  // type G: date
      end = PutDateAndTime(text, static_cast<uint32_t>(v), false);
      break;
    case 3:  // type J: time of day, seconds in the lowest byte
      end = PutTwoDigits(end, (v >> 16) & 0x1F);
      *end++ = ':';
      end = PutTwoDigits(end, (v >> 8) & 0x3F);
      *end++ = ':';
      end = PutTwoDigits(end, v & 0x3F);
      break;
    case 4:  // type F: date and time
      end = PutDateAndTime(text, static_cast<uint32_t>(v), true);
      break;
    case 6:  // type I: seconds in the lowest byte, then type F (summer time in its hour byte)
      end = PutDateAndTime(text, static_cast<uint32_t>(v >> 8), true);
      *end++ = ':';
      end = PutTwoDigits(end, v & 0x3F);
      break;
    default:
      return std::nullopt;
  }
  return std::string(text, end);
}

std::string RealText(double value) {
  // The digits come from std::to_chars, which ignores the process locale: a desktop's decimal
  // comma never reaches the text.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 6);
  std::string text(buffer, result.ptr);
  const std::size_t e = text.find('e');
  if (e == std::string::npos || e + 2 > text.size()) return text;  // inf or nan
  const std::size_t digits = text.size() - (e + 2);
  if (digits < 3) text.insert(e + 2, 3 - digits, '0');
  return text;
}

}  // namespace mbus
