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

// Appends `value` in `digits` digits (at most 4), with leading zeros.
void AppendDigits(std::string& out, int value, int digits) {
  char buffer[4];
  for (int i = digits - 1; i >= 0; --i) {
    buffer[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  out.append(buffer, digits);
}

// The date of tm as "dd.mm.yyyy" or, year first, as "yyyy-mm-dd", a blank, and the time as
// "hh:nn:ss" with the regional time separator (Format writes ":" so). The work grid keeps one
// text a row, so the text takes no more room than it needs.
std::string TimeText(int32_t tm, bool year_first) {
  const vb::CivilDateTime fields = TmFields(tm);
  const std::string& separator = vb::CurrentCulture().time_separator;
  std::string text;
  text.reserve(17 + 2 * separator.size());
  const char date_separator = year_first ? '-' : '.';
  AppendDigits(text, year_first ? fields.year : fields.day, year_first ? 4 : 2);
  text += date_separator;
  AppendDigits(text, fields.month, 2);
  text += date_separator;
  AppendDigits(text, year_first ? fields.day : fields.year, year_first ? 2 : 4);
  text += ' ';
  AppendDigits(text, fields.hour, 2);
  text += separator;
  AppendDigits(text, fields.minute, 2);
  text += separator;
  AppendDigits(text, fields.second, 2);
  return text;
}

}  // namespace

std::string GridTimeText(int32_t tm) { return TimeText(tm, false); }

std::string ReadingTimeText(int32_t tm) { return TimeText(tm, true); }

}  // namespace orvo
