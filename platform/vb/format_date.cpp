/*
 * Writes a date serial by a VB date pattern. Tokenize splits the pattern into field tokens and
 * literal text, and a second pass turns month tokens next to an hour or before seconds into
 * minutes; Field then writes each token from one CivilFromSerial result. PatternTokens keeps the
 * last tokenization per thread, keyed by the pattern and the culture's separators. Named culture
 * patterns such as the short date and long time re-enter FormatDate from inside Field.
 */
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
  // For a half-day mark the letter is 'a', the length holds its HalfDayForm and text the mark as
  // written.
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

// The forms of the half-day mark: "AM/PM" and "A/P" write their own letters in the case
// written, "AMPM" the culture's designators.
enum HalfDayForm { kAmPmLetters = 1, kApLetter = 2, kAmPmDesignator = 3 };

bool SameTextAt(std::string_view pattern, size_t pos, std::string_view word) {
  // The word must be given in lower case; only the pattern is lowered.
  if (pattern.size() - pos < word.size()) return false;
  for (size_t k = 0; k < word.size(); ++k) {
    if (std::tolower(static_cast<unsigned char>(pattern[pos + k])) != word[k]) return false;
  }
  return true;
}

// The half-day mark starting at `pos`: its form, and its length in `length`; 0 for none.
int HalfDayMarkAt(std::string_view pattern, size_t pos, int& length) {
  if (SameTextAt(pattern, pos, "am/pm")) {
    length = 5;
    return kAmPmLetters;
  }
  if (SameTextAt(pattern, pos, "ampm")) {
    length = 4;
    return kAmPmDesignator;
  }
  if (SameTextAt(pattern, pos, "a/p")) {
    length = 3;
    return kApLetter;
  }
  return 0;
}

void AddLiteral(std::vector<Token>& tokens, std::string_view text) {
  if (!tokens.empty() && tokens.back().letter == 0) {
    // Adjacent literal pieces join into one token.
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
    int mark_length = 0;
    if (const int form = HalfDayMarkAt(pattern, i, mark_length); form != 0) {
      // The mark keeps the case written, so Field can copy "A"/"P" letters from it.
      tokens.push_back({'a', form, std::string(pattern.substr(i, mark_length))});
      i += mark_length;
    } else if (IsFieldLetter(lower)) {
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
        // Advances by the taken length only, so the rest of the run starts a new token.
        i += length;
      }
    } else if (ch == ':') {
      // ":" and "/" stand for the culture's separators; that is why the cache is keyed on them.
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
      // With no closing quote, i becomes size + 1 and the loop ends.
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
  // The width is a minimum only; a value with more digits is not cut.
  std::snprintf(buffer, sizeof buffer, "%0*d", min_digits, value);
  return buffer;
}

std::string Field(const Token& token, VbDate date, const CivilDateTime& c, const Culture& culture,
                  bool twelve_hours) {
  const int n = token.length;
  switch (token.letter) {
    case 'd':
      if (n <= 2) return Number(c.day, n);
      // Weekday with vbSunday gives 1 for Sunday, so index 0 of the culture's day arrays is
      // Sunday.
      if (n == 3) return culture.day_abbreviations[Weekday(date, vbSunday) - 1];
      if (n == 4) return culture.day_names[Weekday(date, vbSunday) - 1];
      // "ddddd" writes the culture's short date and "dddddd" its long date, both through
      // FormatDate again.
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
      // On the 12-hour clock hours 0 and 12 write 12 and 13 writes 1.
      return Number(twelve_hours && c.hour % 12 == 0 ? 12 : twelve_hours ? c.hour % 12 : c.hour, n);
    case 'a': {
      const bool morning = c.hour < 12;
      if (n == kAmPmDesignator) return morning ? culture.am_designator : culture.pm_designator;
      // "A/P" holds its letters at 0 and 2, "AM/PM" its pairs at 0 and 3.
      if (n == kApLetter) return token.text.substr(morning ? 0 : 2, 1);
      return token.text.substr(morning ? 0 : 3, 2);
    }
    case 'n':
      return Number(c.minute, n);
    case 's':
      return Number(c.second, n);
    case 'w': {
      if (n == 1) return Number(Weekday(date, vbSunday), 1);
      // The week of the year is the count of Sundays passed since 1 January, plus 1: Friday
      // 01.01.2021 is week 1, Sunday 03.01.2021 week 2.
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
      // Literal tokens write their text.
      return token.text;
  }
}

// The tokens of `pattern`. Long imports format every row with one pattern, so the last
// pattern's tokens are kept per thread (with the separators they took from the culture) and
// handed out as a copy: a field can format a named pattern of its own meanwhile.
std::vector<Token> PatternTokens(std::string_view pattern, const Culture& culture) {
  struct Last {
    bool valid = false;
    std::string pattern;
    std::string date_separator;
    std::string time_separator;
    std::vector<Token> tokens;
  };
  // thread_local gives each thread its own cache without locking. Only the separators are
  // compared, because Tokenize copies them into literals; other culture fields are read later by
  // Field. A copy is returned because a nested FormatDate for "ddddd" or "ttttt" replaces
  // last.tokens while the outer call still loops over its tokens.
  thread_local Last last;
  if (!last.valid || last.pattern != pattern || last.date_separator != culture.date_separator ||
      last.time_separator != culture.time_separator) {
    last.tokens = Tokenize(pattern, culture);
    last.pattern = pattern;
    last.date_separator = culture.date_separator;
    last.time_separator = culture.time_separator;
    last.valid = true;
  }
  return last.tokens;
}

}  // namespace

std::string FormatDate(VbDate date, std::string_view pattern, const Culture& culture) {
  const CivilDateTime civil = CivilFromSerial(date);
  const std::vector<Token> tokens = PatternTokens(pattern, culture);
  // A half-day mark anywhere turns the hours to the 12-hour clock.
  const bool twelve_hours = std::any_of(tokens.begin(), tokens.end(),
                                        [](const Token& token) { return token.letter == 'a'; });
  std::string out;
  for (const Token& token : tokens) out += Field(token, date, civil, culture, twelve_hours);
  return out;
}

std::string LongDateText(VbDate date) {
  return FormatDate(date, CurrentCulture().long_date_format, CurrentCulture());
}

std::string GeneralDateText(VbDate date) {
  const Culture& culture = CurrentCulture();
  const CivilDateTime c = CivilFromSerial(date);
  // 30.12.1899 counts as no date and writes only the time, so serial 0 writes the long time;
  // midnight on any other day writes the date alone.
  const bool has_date = !(c.year == 1899 && c.month == 12 && c.day == 30);
  const bool has_time = c.hour != 0 || c.minute != 0 || c.second != 0;
  if (!has_date) return FormatDate(date, culture.long_time_format, culture);
  std::string text = FormatDate(date, culture.short_date_format, culture);
  if (has_time) text += " " + FormatDate(date, culture.long_time_format, culture);
  return text;
}

}  // namespace platform::vb
