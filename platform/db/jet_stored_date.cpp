/*
 * Converts VB date serials to and from the "YYYY-MM-DD HH:MM:SS" text in which dates are stored,
 * and checks every field when reading one back.
 */
#include <cstdio>

#include "platform/db/jet_functions.h"

// The stored form of dates on the Jet engine type (see jet_functions.h).
namespace platform::db {
namespace {

// The number of `count` digits at `pos`, or -1.
int Digits(std::string_view text, std::size_t pos, std::size_t count) {
  // The caller must make sure pos + count lies within the text; ParseStoredDate checks the length
  // first. A non-digit gives -1, which the later range checks reject.
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // kDays is indexed by month - 1, so the month must be 1 to 12; ParseStoredDate checks that
  // before it calls.
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string StoredDateText(vb::VbDate date) {
  vb::CivilDateTime civil = vb::CivilFromSerial(date);
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", civil.year, civil.month,
                civil.day, civil.hour, civil.minute, civil.second);
  return text;
}

bool ParseStoredDate(std::string_view text, vb::VbDate& date) {
  // Only a date alone (10 characters) or a date with time (19 characters) is accepted; a date
  // alone means midnight.
  if (text.size() != 10 && text.size() != 19) return false;
  if (text[4] != '-' || text[7] != '-') return false;
  int year = Digits(text, 0, 4);
  int month = Digits(text, 5, 2);
  int day = Digits(text, 8, 2);
  int hour = 0;
  int minute = 0;
  int second = 0;
  if (text.size() == 19) {
    if (text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
    hour = Digits(text, 11, 2);
    minute = Digits(text, 14, 2);
    second = Digits(text, 17, 2);
  }
  // The day is checked against the real month length, so a 30th of February fails even in a leap
  // year. A field that held a non-digit arrives here as -1 and fails its range check.
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
      hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    return false;
  }
  // `date` is written only on success; on any failure it keeps its old value.
  date = vb::SerialFromCivil(year, month, day, hour, minute, second);
  return true;
}

}  // namespace platform::db
