// The conversion members: hexadecimal texts and numbers, the REAL form of a decimal number
// and the M-Bus date forms (types G and F). None touches a channel.
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// Returned by APPVersion; the tests expect 130 from a running server.
constexpr int32_t kInterfaceVersion = 130;

// Space plus the control characters tab through carriage return, the white space that atoi skips.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// atoi: leading white space, a sign, then digits up to the first other character.
long ReadWholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long value = 0;
  // Digits stop once the value reaches 100000000, so the result stays below one billion and cannot
  // overflow: "1234567890" reads as 123456789.
  while (i < text.size() && IsDigit(text[i]) && value < 100000000) {
    value = value * 10 + (text[i++] - '0');
  }
  return negative ? -value : value;
}

// Splits `text` at the first of the separators, tried one after another; false when none is
// in the text.
bool SplitAtFirst(std::string_view text, std::string_view separators, std::string_view* before,
                  std::string_view* after) {
  // Separators are tried in list order, not by position: with ".:" the text "10:30.5" splits at
  // the '.', not at the earlier ':'.
  for (char separator : separators) {
    const std::size_t at = text.find(separator);
    if (at != std::string_view::npos) {
      *before = text.substr(0, at);
      *after = text.substr(at + 1);
      return true;
    }
  }
  return false;
}

// The type G or F form of a date text ("[S]dd.mm.yy[yy][ hh:mm]"); nullopt when invalid.
std::optional<std::string> DateToHexAsc(std::string_view text) {
  bool summer = false;
  // Only an S as the very first character marks summer time; white space is skipped after this
  // check, so " S01.02.05" leaves "S01" as the day, which reads as 0 and is refused.
  if (!text.empty() && (text[0] == 'S' || text[0] == 's')) {
    summer = true;
    text.remove_prefix(1);
  }
  while (!text.empty() && IsSpace(text[0])) text.remove_prefix(1);
  std::string_view day_text, month_text, year_text, rest, time_text;
  if (!SplitAtFirst(text, ".,;:", &day_text, &rest)) return std::nullopt;
  const long day = ReadWholeNumber(day_text);
  if (day < 1 || day > 31) return std::nullopt;
  if (!SplitAtFirst(rest, ".,;:", &month_text, &rest)) return std::nullopt;
  const long month = ReadWholeNumber(month_text);
  if (month < 1 || month > 12) return std::nullopt;
  // The space comes first among the separators, so "2005 10:30" splits into the year "2005" and
  // the time "10:30"; with no separator, the whole rest is the year.
  const bool has_time_part = SplitAtFirst(rest, " .,;:", &year_text, &time_text);
  if (!has_time_part) year_text = rest;
  long year = ReadWholeNumber(year_text);
  // 1901–1999 and 2000–2099 become two-digit years and 0–99 stays as given; any other year, 1900
  // included, is refused.
  if (year >= 1901 && year <= 1999) {
    year -= 1900;
  } else if (year >= 2000 && year <= 2099) {
    year -= 2000;
  } else if (year < 0 || year > 99) {
    return std::nullopt;
  }
  // Type G packs the day into bits 0–4 and the low three year bits into bits 5–7, then the month
  // with year/8 above it: 01.02.2005 gives year 5, 1+(5<<5)=A1h and 2+(0<<4)=02h, so "A102";
  // 31.12.99 gives 7Fh and CCh.
  const unsigned char date_low = static_cast<unsigned char>(day + ((year % 8) << 5));
  const unsigned char date_high = static_cast<unsigned char>(month + ((year / 8) << 4));
  std::string_view hour_text, minute_text;
  // With no time part, or a time with no separator, only the two-byte type G form is returned.
  if (!has_time_part || !SplitAtFirst(time_text, ":.,;", &hour_text, &minute_text)) {
    return ByteToHexAsc(date_low) + ByteToHexAsc(date_high);
  }
  const long hour = ReadWholeNumber(hour_text);
  const long minute = ReadWholeNumber(minute_text);
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
  // Summer time sets the top bit of the hour byte: 10 becomes 8Ah, so "s01.02.05 10:30" gives 1E
  // 8A A1 02, minute first.
  const unsigned char hour_byte = static_cast<unsigned char>(hour + (summer ? 0x80 : 0));
  return ByteToHexAsc(static_cast<unsigned char>(minute)) + ByteToHexAsc(hour_byte) +
         ByteToHexAsc(date_low) + ByteToHexAsc(date_high);
}

void APPVersion(const MemberArgs&, MemberResult* result) { result->number = kInterfaceVersion; }

void APPHexAscToLong(const MemberArgs& args, MemberResult* result) {
  // The tests show that only the first nine characters count: "1234567890" reads like "123456789".
  const std::string text = args[0].present ? LowBytes(args[0].text, 9) : std::string();
  uint32_t sum = 0;
  uint32_t weight = 1;
  // Digits are read from the right with weights 1, 16, 256, and so on; uint32_t wraps, so
  // "123456789" keeps 23456789h = 591751049.
  for (auto it = text.rbegin(); it != text.rend(); ++it) {
    unsigned char digit = 0;
    // digit starts at 0, and the tests show a non-hex character adding nothing while still taking
    // a place: "0x10" gives 16.
    HexAscToByte('0', *it, &digit);
    sum += digit * weight;
    weight *= 16;
  }
  // The bits are kept as they are, so "ffffffff" becomes -1.
  result->number = static_cast<int32_t>(sum);
}

void APPLongToHexAsc(const MemberArgs& args, MemberResult* result) {
  const uint32_t value = static_cast<uint32_t>(args[0].number);
  std::string text;
  // Eight digits are built, most significant byte first, whatever the sign: -1 gives "FFFFFFFF".
  for (int shift = 24; shift >= 0; shift -= 8) {
    text += ByteToHexAsc(static_cast<unsigned char>(value >> shift));
  }
  const std::size_t zeros = text.find_first_not_of('0');
  // Leading zeros are dropped, but never past the seventh, so one digit always stays: 0 gives "0"
  // and 256 gives "00000100", cut at 5, so "100".
  result->text = text.substr(zeros == std::string::npos ? 7 : zeros < 7 ? zeros : 7);
}

void APPFloatToHexAsc(const MemberArgs& args, MemberResult* result) {
  const float value =
      static_cast<float>(ReadDecimalNumber(args[0].present ? LowBytes(args[0].text, 50) : ""));
  unsigned char bytes[4];
  uint32_t bits = 0;
  // memcpy takes the IEEE single bits without breaking aliasing rules, and the loop writes the low
  // byte first: 1.5 is 3FC00000h, so "0000C03F".
  std::memcpy(&bits, &value, sizeof bits);
  for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
  result->text = BytesToHexAsc(bytes, 4);
}

void APPDateToHexAsc(const MemberArgs& args, MemberResult* result) {
  // An absent argument returns before any text is set.
  if (!args[0].present) return;
  // An invalid date gives the empty text rather than a failure.
  result->text = DateToHexAsc(LowBytes(args[0].text, 50)).value_or("");
}

}  // namespace

// The table is built once on first use; each entry binds a member name to its get handler.
const std::vector<MemberBinding>& ConversionMembers() {
  static const std::vector<MemberBinding> bindings = {
      {"APPVersion", MemberKind::kGet, APPVersion},
      {"APPHexAscToLong", MemberKind::kGet, APPHexAscToLong},
      {"APPLongToHexAsc", MemberKind::kGet, APPLongToHexAsc},
      {"APPFloatToHexAsc", MemberKind::kGet, APPFloatToHexAsc},
      {"APPDateToHexAsc", MemberKind::kGet, APPDateToHexAsc},
  };
  return bindings;
}

}  // namespace mbus
