/*
 * Implements Jet-style text comparison and LIKE matching on UTF-8 text. CompareJetText passes the
 * work to vb::CompareText. JetLike decodes both the pattern and the text into case-folded code
 * points and parses the pattern into items (any run, any one character, literal, bracket list). It
 * then matches in a single pass that goes back only to the most recent "%".
 */
#include "platform/db/jet_text_compare.h"

#include <string>
#include <vector>

#include "platform/vb/text_compare.h"

namespace platform::db {
namespace {

using vb::FirstBaseLetter;
using vb::FoldLetterCase;
using vb::NextTextCharacter;

// One element of a LIKE pattern.
struct PatternItem {
  enum Kind { kAnyRun, kAnyOne, kLiteral, kList } kind = kLiteral;
  char32_t literal = 0;  // folded
  bool negated = false;
  std::vector<std::pair<char32_t, char32_t>> ranges;  // folded; a single letter is a-a
  bool Matches(char32_t folded) const;
};

// A negated list flips the result, so "[!a-c]" accepts every character that the plain list
// rejects.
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
                    : (folded >= low && folded <= high) ||
                          (FirstBaseLetter(folded) >= FirstBaseLetter(low) &&
                           FirstBaseLetter(folded) <= FirstBaseLetter(high))) {
      found = true;
      break;
    }
  }
  return found != negated;
}

std::u32string FoldedCodePoints(std::string_view text) {
  std::u32string result;
  // NextTextCharacter moves i past each UTF-8 sequence, so every decoded character is folded once.
  for (std::size_t i = 0; i < text.size();) result += FoldLetterCase(NextTextCharacter(text, i));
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
    // "x-y" is a range only when the character after "-" is not "]", so "[a-]" lists "a" and "-".
    // "[]" gives an empty list that matches nothing, or anything when negated.
    if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
      item.ranges.emplace_back(low, pattern[i + 2]);
      i += 2;
    } else {
      item.ranges.emplace_back(low, low);
    }
  }
  // For an unclosed list, ReadPattern resets the partly filled item and takes "[" as a literal.
  if (i >= pattern.size()) return false;
  after = i + 1;
  return true;
}

std::vector<PatternItem> ReadPattern(std::string_view pattern_text, char32_t escape) {
  std::u32string pattern = FoldedCodePoints(pattern_text);
  // The escape is folded the same way as the pattern, so a letter escape is recognised in either
  // case.
  escape = FoldLetterCase(escape);
  std::vector<PatternItem> items;
  for (std::size_t i = 0; i < pattern.size();) {
    PatternItem item;
    char32_t c = pattern[i];
    // An escape followed by another character makes that character a literal, even "%" or "_". An
    // escape at the very end falls through and becomes a literal itself.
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
      // Resets the item, because a failed ReadList has already changed its kind and ranges.
      item = PatternItem{};
      item.literal = c;
      ++i;
    }
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

int CompareJetText(std::string_view a, std::string_view b) { return vb::CompareText(a, b); }

bool JetLike(std::string_view text_utf8, std::string_view pattern, std::string_view escape) {
  std::size_t first = 0;
  // Only the first character of `escape` counts.
  char32_t escape_character = escape.empty() ? 0 : NextTextCharacter(escape, first);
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
      // After a mismatch, the last "%" takes one more text character and matching starts again
      // after it. For "a%c" on "abc", "c" is first tried against "b", then against "c".
      p = star + 1;
      t = ++star_text;
    } else {
      return false;
    }
  }
  while (p < items.size() && items[p].kind == PatternItem::kAnyRun) ++p;
  // Trailing "%" items match the empty rest. Any other item left over means the text ended too
  // early, so "ab_" fails on "ab".
  return p == items.size();
}

}  // namespace platform::db
