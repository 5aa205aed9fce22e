#include "platform/vb/format_text.h"

#include <algorithm>
#include <vector>

#include "platform/vb/format_sections.h"
#include "platform/vb/strings.h"

namespace platform::vb {
namespace {

// Splits UTF-8 text into its characters.
std::vector<std::string_view> Characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (size_t i = 0; i < text.size();) {
    size_t len = 1;
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) {
      len = 4;
    } else if (lead >= 0xE0) {
      len = 3;
    } else if (lead >= 0xC0) {
      len = 2;
    }
    len = std::min(len, text.size() - i);
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

// A text pattern's pieces: literals as written, placeholders as "&" or "@".
struct TextPattern {
  std::vector<std::string> pieces;
  std::vector<size_t> slots;  // indexes of placeholders in pieces
  bool left_to_right = false;
  enum Case { kAsWritten, kLower, kUpper } letter_case = kAsWritten;
};

TextPattern ParseTextPattern(std::string_view pattern) {
  TextPattern out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char ch = pattern[i];
    if (ch == '&' || ch == '@') {
      out.slots.push_back(out.pieces.size());
      out.pieces.push_back(std::string(1, ch));
    } else if (ch == '!') {
      out.left_to_right = true;
    } else if (ch == '<') {
      out.letter_case = TextPattern::kLower;
    } else if (ch == '>') {
      out.letter_case = TextPattern::kUpper;
    } else if (ch == '\\' && i + 1 < pattern.size()) {
      out.pieces.push_back(std::string(pattern.substr(++i, 1)));
    } else if (ch == '"') {
      const size_t end = pattern.find('"', i + 1);
      const size_t stop = end == std::string_view::npos ? pattern.size() : end;
      out.pieces.push_back(std::string(pattern.substr(i + 1, stop - i - 1)));
      i = stop;
    } else {
      out.pieces.push_back(std::string(1, ch));
    }
  }
  return out;
}

}  // namespace

std::string FormatText(std::string_view text, std::string_view pattern) {
  TextPattern pat = ParseTextPattern(TextSection(pattern, text));
  std::string cased;
  if (pat.letter_case == TextPattern::kLower) cased = LCase(text);
  if (pat.letter_case == TextPattern::kUpper) cased = UCase(text);
  const std::vector<std::string_view> chars =
      Characters(pat.letter_case == TextPattern::kAsWritten ? text : cased);

  // Each placeholder takes one character, the last one filled (the first from the right,
  // the last from the left) all that remain.
  const size_t slot_count = pat.slots.size();
  size_t remaining = chars.size();
  size_t next = 0;  // first unused character, filling from the left
  for (size_t n = 0; n < slot_count; ++n) {
    const size_t k = pat.left_to_right ? n : slot_count - 1 - n;
    std::string& piece = pat.pieces[pat.slots[k]];
    const bool blank_when_empty = piece == "@";
    piece.clear();
    const size_t take = n + 1 == slot_count ? remaining : std::min<size_t>(remaining, 1);
    const size_t from = pat.left_to_right ? next : remaining - take + next;
    for (size_t c = from; c < from + take; ++c) piece += chars[c];
    if (pat.left_to_right) next += take;
    remaining -= take;
    if (take == 0 && blank_when_empty) piece.push_back(' ');
  }
  std::string out;
  for (const std::string& piece : pat.pieces) out += piece;
  // Without placeholders (">" alone) the pattern only sets the case of the whole text.
  if (slot_count == 0) {
    for (std::string_view c : chars) out += c;
  }
  return out;
}

}  // namespace platform::vb
