#include "orvomaster/readings/row_time_text.h"

#include "platform/vb/culture.h"
#include "platform/vb/vb_date.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

constexpr int32_t kSecondsPerDay = 86400;

// The calendar fields of TmToDateTage(tm): the day from the whole days since 01.01.1970, the
// time of day from the seconds left.
vb::CivilDateTime TmFields(int32_t tm) {
  static const long kEpochDay = vb::DaysFromCivil(1970, 1, 1);
  if (tm < 0) tm = 0;
  vb::CivilDateTime fields =
      vb::CivilFromSerial(vb::VbDate{static_cast<double>(kEpochDay + tm / kSecondsPerDay)});
  const int32_t seconds = tm % kSecondsPerDay;
  fields.hour = seconds / 3600;
  fields.minute = seconds / 60 % 60;
  fields.second = seconds % 60;
  return fields;
}

void AppendDigits(std::string& out, int value, int digits) {
  char buffer[4];
  for (int i = digits - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buffer, digits);
}

// "hh:nn:ss" with the regional time separator, as Format writes ":".
void AppendTime(std::string& out, const vb::CivilDateTime& fields) {
  const std::string& separator = vb::CurrentCulture().time_separator;
  AppendDigits(out, fields.hour, 2);
  out += separator;
  AppendDigits(out, fields.minute, 2);
  out += separator;
  AppendDigits(out, fields.second, 2);
}

// The length of either text: date, blank, time. The work grid keeps one text a row, so the
// text takes no more room than it needs.
size_t TextLength() { return 17 + 2 * vb::CurrentCulture().time_separator.size(); }

}  // namespace

std::string GridTimeText(int32_t tm) {
  const vb::CivilDateTime fields = TmFields(tm);
  std::string text;
  text.reserve(TextLength());
  AppendDigits(text, fields.day, 2);
  text += '.';
  AppendDigits(text, fields.month, 2);
  text += '.';
  AppendDigits(text, fields.year, 4);
  text += ' ';
  AppendTime(text, fields);
  return text;
}

std::string ReadingTimeText(int32_t tm) {
  const vb::CivilDateTime fields = TmFields(tm);
  std::string text;
  text.reserve(TextLength());
  AppendDigits(text, fields.year, 4);
  text += '-';
  AppendDigits(text, fields.month, 2);
  text += '-';
  AppendDigits(text, fields.day, 2);
  text += ' ';
  AppendTime(text, fields);
  return text;
}

}  // namespace orvo
