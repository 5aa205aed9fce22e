#include "platform/vb/dates.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <ctime>
#include <mutex>
#include <string>

#include "platform/vb/culture.h"
#include "platform/vb/error.h"

namespace platform::vb {
namespace {

// VB's date range, 01.01.100 to 31.12.9999, as day numbers.
const long kFirstDay = DaysFromCivil(100, 1, 1);
const long kLastDay = DaysFromCivil(9999, 12, 31);

constexpr int64_t kSecondsPerDay = 86400;

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

// The day number (days since 30.12.1899) and the seconds since that day's midnight of a
// date, both taken from its calendar fields so that they agree with Year() ... Second().
struct DaySeconds {
  int64_t day = 0;
  int64_t second_of_day = 0;
  int64_t Linear() const { return day * kSecondsPerDay + second_of_day; }
};

DaySeconds Split(VbDate date) {
  const CivilDateTime c = CivilFromSerial(date);
  return {DaysFromCivil(c.year, c.month, c.day), c.hour * 3600L + c.minute * 60L + c.second};
}

// The date of a count of seconds since 30.12.1899 00:00; error 5 outside VB's range.
VbDate FromLinearSeconds(int64_t seconds) {
  const int64_t day = FloorDiv(seconds, kSecondsPerDay);
  if (day < kFirstDay || day > kLastDay) Raise(kErrInvalidCall);
  const int64_t rest = seconds - day * kSecondsPerDay;
  return SerialFromCivil(1899, 12, 30 + static_cast<int>(day), 0, 0, static_cast<int>(rest));
}

int DaysInMonth(int year, int month) {
  return static_cast<int>(DaysFromCivil(year, month + 1, 1) - DaysFromCivil(year, month, 1));
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

int ResolveFirstDay(int first_day_of_week) {
  if (first_day_of_week == vbUseSystemDayOfWeek) return CurrentCulture().first_day_of_week;
  if (first_day_of_week < vbSunday || first_day_of_week > vbSaturday) Raise(kErrInvalidCall);
  return first_day_of_week;
}

// Weekday of a day number, 1 for first_day (already resolved) through 7.
int WeekdayOfDay(int64_t day, int first_day) {
  // Day 0, 30.12.1899, was a Saturday; count Sunday as 0.
  const int64_t sunday_based = ((day + 6) % 7 + 7) % 7;
  return static_cast<int>(((sunday_based - (first_day - 1)) % 7 + 7) % 7) + 1;
}

// Two-digit years as VB reads them: 0-29 are 2000-2029, 30-99 are 1930-1999.
int ExpandYear(int year) {
  if (year >= 0 && year < 30) return year + 2000;
  if (year >= 30 && year < 100) return year + 1900;
  return year;
}

// The clock behind Now/Date/Time/Timer: the local wall clock unless a test set one.
std::mutex& ClockMutex() {
  static std::mutex mutex;
  return mutex;
}

std::function<VbDate()>& TestClock() {
  static std::function<VbDate()> clock;
  return clock;
}

VbDate WallClock() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  VbDate date = SerialFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                local.tm_hour, local.tm_min, local.tm_sec);
  date.serial += static_cast<double>(millis) / 86400000.0;
  return date;
}

VbDate ReadClock() {
  std::function<VbDate()> clock;
  {
    std::lock_guard<std::mutex> lock(ClockMutex());
    clock = TestClock();
  }
  return clock ? clock() : WallClock();
}

// The clock's date and time in whole seconds. VB drops the clock's milliseconds, so the next
// second (and at 23:59:59.6 the next day) begins only when the clock reaches it. The reading
// is taken to whole milliseconds first: a serial for 12:30:45.000 may lie a hair below it.
CivilDateTime ClockFields() {
  const VbDate now = ReadClock();
  const double whole = std::trunc(now.serial);
  const int64_t millis = std::llround(std::fabs(now.serial - whole) * 86400000.0);
  const CivilDateTime day = CivilFromSerial(VbDate{whole});
  return CivilFromSerial(
      SerialFromCivil(day.year, day.month, day.day, 0, 0, static_cast<int>(millis / 1000)));
}

// A cursor over a date text.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Skip() { ++pos_; }

  // Reads 1 to max_digits decimal digits; digits receives how many were read.
  bool Number(int max_digits, int& value, int& digits) {
    value = 0;
    digits = 0;
    while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek())) && digits < max_digits) {
      value = value * 10 + (Peek() - '0');
      ++digits;
      ++pos_;
    }
    return digits > 0 && (AtEnd() || !std::isdigit(static_cast<unsigned char>(Peek())));
  }

  bool Accept(char ch) {
    if (Peek() != ch || AtEnd()) return false;
    ++pos_;
    return true;
  }

  // Skips blanks; true when there was at least one.
  bool Blanks() {
    const size_t start = pos_;
    while (!AtEnd() && Peek() == ' ') ++pos_;
    return pos_ > start;
  }

  // Looks ahead: a number followed by ':' starts a time.
  bool AtTime() const {
    size_t i = pos_;
    while (i < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i]))) ++i;
    return i > pos_ && i < text_.size() && text_[i] == ':';
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

bool IsDateSeparator(char ch) { return ch == '.' || ch == '/' || ch == '-'; }

// Reads day, month and year in the culture's order (a leading four-digit year means
// year-month-day whatever the culture) and checks that the date exists.
bool ScanDate(Scanner& in, int& year, int& month, int& day) {
  int part[3];
  int digits[3];
  for (int i = 0; i < 3; ++i) {
    if (i > 0) {
      if (!IsDateSeparator(in.Peek())) return false;
      in.Skip();
    }
    if (!in.Number(4, part[i], digits[i])) return false;
  }
  std::string order = CurrentCulture().date_order;
  if (digits[0] > 2) order = "YMD";
  int year_digits = 0;
  for (int i = 0; i < 3; ++i) {
    switch (i < static_cast<int>(order.size()) ? order[i] : ' ') {
      case 'D':
        day = part[i];
        break;
      case 'M':
        month = part[i];
        break;
      case 'Y':
        year = part[i];
        year_digits = digits[i];
        break;
      default:
        return false;
    }
  }
  if (year_digits <= 2) year = ExpandYear(year);
  return year >= 100 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
         day <= DaysInMonth(year, month);
}

// Reads h:m or h:m:s and checks the ranges.
bool ScanTime(Scanner& in, int& hour, int& minute, int& second) {
  int digits = 0;
  second = 0;
  if (!in.Number(2, hour, digits) || !in.Accept(':') || !in.Number(2, minute, digits)) {
    return false;
  }
  if (in.Accept(':') && !in.Number(2, second, digits)) return false;
  return hour < 24 && minute < 60 && second < 60;
}

}  // namespace

VbDate DateSerial(int year, int month, int day) {
  const int64_t days = DaysFromCivil(ExpandYear(year), month, day);
  if (days < kFirstDay || days > kLastDay) Raise(kErrInvalidCall);
  return VbDate{static_cast<double>(days)};
}

VbDate TimeSerial(int hour, int minute, int second) {
  return FromLinearSeconds(int64_t{hour} * 3600 + int64_t{minute} * 60 + second);
}

VbDate DateAdd(std::string_view interval, double number, VbDate date) {
  const std::string unit = Lower(interval);
  // Far beyond any date distance, so the arithmetic below cannot overflow.
  if (!(std::fabs(number) < 1e12)) Raise(kErrInvalidCall);
  const int64_t n = static_cast<int64_t>(std::trunc(number));

  int64_t months = 0;
  int64_t seconds = 0;
  if (unit == "yyyy") {
    months = n * 12;
  } else if (unit == "q") {
    months = n * 3;
  } else if (unit == "m") {
    months = n;
  } else if (unit == "y" || unit == "d" || unit == "w") {
    seconds = n * kSecondsPerDay;
  } else if (unit == "ww") {
    seconds = n * 7 * kSecondsPerDay;
  } else if (unit == "h") {
    seconds = n * 3600;
  } else if (unit == "n") {
    seconds = n * 60;
  } else if (unit == "s") {
    seconds = n;
  } else {
    Raise(kErrInvalidCall);
  }

  if (months == 0) return FromLinearSeconds(Split(date).Linear() + seconds);

  const CivilDateTime c = CivilFromSerial(date);
  const int64_t month_index = int64_t{c.year} * 12 + (c.month - 1) + months;
  const int64_t year = FloorDiv(month_index, 12);
  if (year < 100 || year > 9999) Raise(kErrInvalidCall);
  const int month = static_cast<int>(month_index - year * 12) + 1;
  const int day = std::min(c.day, DaysInMonth(static_cast<int>(year), month));
  return SerialFromCivil(static_cast<int>(year), month, day, c.hour, c.minute, c.second);
}

int64_t DateDiff(std::string_view interval, VbDate date1, VbDate date2, int first_day_of_week) {
  const std::string unit = Lower(interval);
  const CivilDateTime c1 = CivilFromSerial(date1);
  const CivilDateTime c2 = CivilFromSerial(date2);
  const DaySeconds s1 = Split(date1);
  const DaySeconds s2 = Split(date2);
  if (unit == "yyyy") return c2.year - c1.year;
  if (unit == "q") {
    return (int64_t{c2.year} * 4 + (c2.month - 1) / 3) -
           (int64_t{c1.year} * 4 + (c1.month - 1) / 3);
  }
  if (unit == "m") return (int64_t{c2.year} * 12 + c2.month) - (int64_t{c1.year} * 12 + c1.month);
  if (unit == "y" || unit == "d") return s2.day - s1.day;
  if (unit == "w") return (s2.day - s1.day) / 7;
  if (unit == "ww") {
    const int first = ResolveFirstDay(first_day_of_week);
    const int64_t start1 = s1.day - (WeekdayOfDay(s1.day, first) - 1);
    const int64_t start2 = s2.day - (WeekdayOfDay(s2.day, first) - 1);
    return (start2 - start1) / 7;
  }
  if (unit == "h") return FloorDiv(s2.Linear(), 3600) - FloorDiv(s1.Linear(), 3600);
  if (unit == "n") return FloorDiv(s2.Linear(), 60) - FloorDiv(s1.Linear(), 60);
  if (unit == "s") return s2.Linear() - s1.Linear();
  Raise(kErrInvalidCall);
}

int Weekday(VbDate date, int first_day_of_week) {
  return WeekdayOfDay(Split(date).day, ResolveFirstDay(first_day_of_week));
}

int Year(VbDate date) { return CivilFromSerial(date).year; }
int Month(VbDate date) { return CivilFromSerial(date).month; }
int Day(VbDate date) { return CivilFromSerial(date).day; }
int Hour(VbDate date) { return CivilFromSerial(date).hour; }
int Minute(VbDate date) { return CivilFromSerial(date).minute; }
int Second(VbDate date) { return CivilFromSerial(date).second; }

VbDate Now() {
  const CivilDateTime c = ClockFields();
  return SerialFromCivil(c.year, c.month, c.day, c.hour, c.minute, c.second);
}

VbDate Date() {
  const CivilDateTime c = ClockFields();
  return SerialFromCivil(c.year, c.month, c.day);
}

VbDate Time() {
  const CivilDateTime c = ClockFields();
  return TimeSerial(c.hour, c.minute, c.second);
}

double Timer() {
  const VbDate now = ReadClock();
  const double whole = std::trunc(now.serial);
  return std::fabs(now.serial - whole) * 86400.0;
}

void SetClockForTesting(std::function<VbDate()> clock) {
  std::lock_guard<std::mutex> lock(ClockMutex());
  TestClock() = std::move(clock);
}

void ResetClock() { SetClockForTesting(nullptr); }

bool ParseDateText(std::string_view text, VbDate& out) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  Scanner in(text);
  int year = 1899, month = 12, day = 30;
  int hour = 0, minute = 0, second = 0;
  if (in.AtTime()) {
    if (!ScanTime(in, hour, minute, second)) return false;
  } else {
    if (!ScanDate(in, year, month, day)) return false;
    if (in.Blanks() && !ScanTime(in, hour, minute, second)) return false;
  }
  if (!in.AtEnd()) return false;
  out = SerialFromCivil(year, month, day, hour, minute, second);
  return true;
}

}  // namespace platform::vb
