#include "platform/vb/format_date.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "platform/vb/dates.h"

namespace platform::vb {
namespace {

// One element of a date pattern: a field such as "dd" (letter and length) or literal text.
struct Token {
  char letter = 0;  // lower case; 0 for literal text
  int length = 0;
  std::string text;
};

// The lengths a run of a letter splits into, longest first ("yyy" is "yy" then "y").
int TakeLength(char letter, int run) {
  switch (letter) {
    case 'd':
      return std::min(run, 6);
    case 'm':
      return std::min(run, 4);
    case 'y':
      return run >= 4 ? 4 : run >= 2 ? 2 : 1;
    case 'h':
    case 'n':
    case 's':
    case 'w':
      return std::min(run, 2);
    case 't':
      return run >= 5 ? 5 : 0;  // only "ttttt" means something
    default:
      return 1;  // q, c
  }
}

bool IsFieldLetter(char lower) {
  return lower == 'd' || lower == 'm' || lower == 'y' || lower == 'h' || lower == 'n' ||
         lower == 's' || lower == 'w' || lower == 'q' || lower == 't' || lower == 'c';
}

void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
  if (!tokens.empty() && tokens.back().letter == 0) {
    tokens.back().text += text;
  } else {
    tokens.push_back({0, 0, std::string(text)});
  }
}

std::vector<Token> Tokenize(std::string_view pattern, const Culture& culture) {
  std::vector<Token> tokens;
  for (size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (IsFieldLetter(lower)) {
      int run = 0;
      while (i + run < pattern.size() &&
             std::tolower(static_cast<unsigned char>(pattern[i + run])) == lower) {
        ++run;
      }
      const int length = TakeLength(lower, run);
      if (length == 0) {
        AddLiteral(tokens, pattern.substr(i, run));
        i += run;
      } else {
        tokens.push_back({lower, length, {}});
        i += length;
      }
    } else if (ch == ':') {
      AddLiteral(tokens, culture.time_separator);
      ++i;
    } else if (ch == '/') {
      AddLiteral(tokens, culture.date_separator);
      ++i;
    } else if (ch == '\\' && i + 1 < pattern.size()) {
      AddLiteral(tokens, pattern.substr(i + 1, 1));
      i += 2;
    } else if (ch == '"') {
      const size_t end = pattern.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      AddLiteral(tokens, pattern.substr(i + 1, stop - i - 1));
      i = stop + 1;
    } else {
      AddLiteral(tokens, pattern.substr(i, 1));
      ++i;
    }
  }
  // "m"/"mm" next to an hour or before seconds are minutes.
  for (size_t k = 0; k < tokens.size(); ++k) {
    Token& token = tokens[k];
    if (token.letter != 'm' || token.length > 2) continue;
    const Token* before = nullptr;
    for (size_t j = k; j-- > 0;) {
      if (tokens[j].letter != 0) {
        before = &tokens[j];
        break;
      }
    }
    const Token* after = nullptr;
    for (size_t j = k + 1; j < tokens.size(); ++j) {
      if (tokens[j].letter != 0) {
        after = &tokens[j];
        break;
      }
    }
    if ((before && before->letter == 'h') || (after && after->letter == 's')) token.letter = 'n';
  }
  return tokens;
}

std::string Number(int value, int min_digits) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%0*d", min_digits, value);
  return buffer;
}

std::string Field(const Token& token, VbDate date, const CivilDateTime& c, const Culture& culture) {
  const int n = token.length;
  switch (token.letter) {
    case 'd':
      if (n <= 2) return Number(c.day, n);
      if (n == 3) return culture.day_abbreviations[Weekday(date, vbSunday) - 1];
      if (n == 4) return culture.day_names[Weekday(date, vbSunday) - 1];
      return FormatDate(date, n == 5 ? culture.short_date_format : culture.long_date_format,
                        culture);
    case 'm':
      if (n <= 2) return Number(c.month, n);
      return n == 3 ? culture.month_abbreviations[c.month - 1] : culture.month_names[c.month - 1];
    case 'y':
      if (n == 1)
        return Number(DaysFromCivil(c.year, c.month, c.day) - DaysFromCivil(c.year, 1, 1) + 1, 1);
      return n == 2 ? Number(c.year % 100, 2) : Number(c.year, 4);
    case 'h':
      return Number(c.hour, n);
    case 'n':
      return Number(c.minute, n);
    case 's':
      return Number(c.second, n);
    case 'w': {
      if (n == 1) return Number(Weekday(date, vbSunday), 1);
      const VbDate new_year{static_cast<double>(DaysFromCivil(c.year, 1, 1))};
      return Number(static_cast<int>(DateDiff("ww", new_year, date, vbSunday)) + 1, 1);
    }
    case 'q':
      return Number((c.month - 1) / 3 + 1, 1);
    case 't':
      return FormatDate(date, culture.long_time_format, culture);
    case 'c':
      return GeneralDateText(date);
    default:
      return token.text;
  }
}

}  // namespace

std::string FormatDate(VbDate date, std::string_view pattern, const Culture& culture) {
  const CivilDateTime civil = CivilFromSerial(date);
  std::string out;
  for (const Token& token : Tokenize(pattern, culture)) {
    out += Field(token, date, civil, culture);
  }
  return out;
}

std::string LongDateText(VbDate date) {
  return FormatDate(date, CurrentCulture().long_date_format, CurrentCulture());
}

std::string GeneralDateText(VbDate date) {
  const Culture& culture = CurrentCulture();
  const CivilDateTime c = CivilFromSerial(date);
  const bool has_date = !(c.year == 1899 && c.month == 12 && c.day == 30);
  const bool has_time = c.hour != 0 || c.minute != 0 || c.second != 0;
  if (!has_date) return FormatDate(date, culture.long_time_format, culture);
  std::string text = FormatDate(date, culture.short_date_format, culture);
  if (has_time) text += " " + FormatDate(date, culture.long_time_format, culture);
  return text;
}

}  // namespace platform::vb
