#include "platform/db/jet_text_compare.h"

#include <string>
#include <vector>

namespace platform::db {
namespace {

// The next code point of UTF-8 text at `i`; a byte that starts no valid sequence is read
// as the character of that number (Latin-1).
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length <= 1 || i + length > text.size()) {
    ++i;
    return lead;
  }
  char32_t code = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      ++i;
      return lead;
    }
    code = (code << 6) | (byte(i + k) & 0x3F);
  }
  i += length;
  return code;
}

// Lower case of the letters of Windows-1252 (ASCII, Latin-1, Š Œ Ž Ÿ).
char32_t FoldCase(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x160:
      return 0x161;
    case 0x152:
      return 0x153;
    case 0x17D:
      return 0x17E;
    case 0x178:
      return 0xFF;
    default:
      return c;
  }
}

// The base letters a case-folded character sorts as; returns how many (one or two).
int SortBase(char32_t c, char32_t base[2]) {
  base[0] = c;
  if (c < 0xDF) return 1;
  auto two = [&](char32_t first, char32_t second) {
    base[0] = first;
    base[1] = second;
    return 2;
  };
  if (c >= 0xE0 && c <= 0xE5) base[0] = 'a';
  if (c == 0xE6) return two('a', 'e');
  if (c == 0xE7) base[0] = 'c';
  if (c >= 0xE8 && c <= 0xEB) base[0] = 'e';
  if (c >= 0xEC && c <= 0xEF) base[0] = 'i';
  if (c == 0xF0) base[0] = 'd';
  if (c == 0xF1) base[0] = 'n';
  if ((c >= 0xF2 && c <= 0xF6) || c == 0xF8) base[0] = 'o';
  if (c >= 0xF9 && c <= 0xFC) base[0] = 'u';
  if (c == 0xFD || c == 0xFF) base[0] = 'y';
  if (c == 0xFE) return two('t', 'h');
  if (c == 0xDF) return two('s', 's');
  if (c == 0x161) base[0] = 's';
  if (c == 0x17E) base[0] = 'z';
  if (c == 0x153) return two('o', 'e');
  return 1;
}

// The base letters of a text, one at a time.
class BaseLetters {
 public:
  explicit BaseLetters(std::string_view text) : text_(text) {}

  bool Next(char32_t& letter) {
    if (pending_ != 0) {
      letter = pending_;
      pending_ = 0;
      return true;
    }
    if (pos_ >= text_.size()) return false;
    char32_t base[2];
    if (SortBase(FoldCase(NextCodePoint(text_, pos_)), base) == 2) pending_ = base[1];
    letter = base[0];
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  char32_t pending_ = 0;
};

char32_t FirstBase(char32_t folded) {
  char32_t base[2];
  SortBase(folded, base);
  return base[0];
}

// One element of a LIKE pattern.
struct PatternItem {
  enum Kind { kAnyRun, kAnyOne, kLiteral, kList } kind = kLiteral;
  char32_t literal = 0;  // folded
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;  // folded; a single letter is a-a
  bool Matches(char32_t folded) const;
};

bool PatternItem::Matches(char32_t folded) const {
  switch (kind) {
    case kAnyRun:
    case kAnyOne:
      return true;
    case kLiteral:
      return folded == literal;
    case kList:
      break;
  }
  bool found = false;
  for (auto [low, high] : ranges) {
    if (low == high ? folded == low
                    : (folded >= low && folded <= high) || (FirstBase(folded) >= FirstBase(low) &&
                                                            FirstBase(folded) <= FirstBase(high))) {
      found = true;
      break;
    }
  }
  return found != negated;
}

std::u32string FoldedCodePoints(std::string_view text) {
  std::u32string result;
  for (std::size_t i = 0; i < text.size();) result += FoldCase(NextCodePoint(text, i));
  return result;
}

// "[...]" from `open` (the "["); false when the list is not closed, the "[" is then a
// literal.
bool ReadList(const std::u32string& pattern, std::size_t open, PatternItem& item,
              std::size_t& after) {
  std::size_t i = open + 1;
  item.kind = PatternItem::kList;
  if (i < pattern.size() && (pattern[i] == '!' || pattern[i] == '^')) {
    item.negated = true;
    ++i;
  }
  for (; i < pattern.size() && pattern[i] != ']'; ++i) {
    char32_t low = pattern[i];
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      item.ranges.emplace_back(low, pattern[i + 2]);
      i += 2;
    } else {
      item.ranges.emplace_back(low, low);
    }
  }
  if (i >= pattern.size()) return false;
  after = i + 1;
  return true;
}

std::vector<PatternItem> ReadPattern(std::string_view pattern_text, char32_t escape) {
  std::u32string pattern = FoldedCodePoints(pattern_text);
  escape = FoldCase(escape);
  std::vector<PatternItem> items;
  for (std::size_t i = 0; i < pattern.size();) {
    PatternItem item;
    char32_t c = pattern[i];
    if (escape != 0 && c == escape && i + 1 < pattern.size()) {
      item.literal = pattern[i + 1];
      i += 2;
    } else if (c == '%') {
      item.kind = PatternItem::kAnyRun;
      ++i;
    } else if (c == '_') {
      item.kind = PatternItem::kAnyOne;
      ++i;
    } else if (c == '[' && ReadList(pattern, i, item, i)) {
      // i is past the list
    } else {
      item = PatternItem{};
      item.literal = c;
      ++i;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

int CompareJetText(std::string_view a, std::string_view b) {
  BaseLetters x(a);
  BaseLetters y(b);
  while (true) {
    char32_t cx = 0;
    char32_t cy = 0;
    bool more_x = x.Next(cx);
    bool more_y = y.Next(cy);
    if (!more_x || !more_y) {
      if (more_x != more_y) return more_x ? 1 : -1;
      break;
    }
    if (cx != cy) return cx < cy ? -1 : 1;
  }
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = FoldCase(NextCodePoint(a, i));
    char32_t cb = FoldCase(NextCodePoint(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool JetLike(std::string_view text_utf8, std::string_view pattern, std::string_view escape) {
  std::size_t first = 0;
  char32_t escape_character = escape.empty() ? 0 : NextCodePoint(escape, first);
  std::vector<PatternItem> items = ReadPattern(pattern, escape_character);
  std::u32string text = FoldedCodePoints(text_utf8);
  // Greedy matching that goes back to the last "%" on a mismatch.
  std::size_t t = 0;
  std::size_t p = 0;
  std::size_t star = std::u32string::npos;
  std::size_t star_text = 0;
  while (t < text.size()) {
    if (p < items.size() && items[p].kind == PatternItem::kAnyRun) {
      star = p++;
      star_text = t;
    } else if (p < items.size() && items[p].Matches(text[t])) {
      ++t;
      ++p;
    } else if (star != std::u32string::npos) {
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < items.size() && items[p].kind == PatternItem::kAnyRun) ++p;
  return p == items.size();
}

}  // namespace platform::db
