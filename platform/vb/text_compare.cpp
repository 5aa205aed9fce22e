/*
 * Orders texts without regard to case in two passes. Each character is decoded from UTF-8, its
 * letter case is folded over the Windows-1252 letters, and it is mapped to one or two base
 * letters. The base-letter sequences decide first. Only when they are equal do the folded
 * characters themselves decide, so an accent or "ß" matters only between texts that read alike.
 * The last three functions give other callers the decoding, the folding and the first base letter.
 */
#include "platform/vb/text_compare.h"

namespace platform::vb {
namespace {

// The next code point of UTF-8 text at `i`; a byte that starts no valid sequence is read
// as the character of that number (Latin-1).
char32_t DecodeNext(std::string_view text, std::size_t& i) {
  auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char lead = byte(i);
  // The lead byte's high bits give the sequence length: 0xxxxxxx one byte, 110xxxxx two, 1110xxxx
  // three, 11110xxx four. A continuation byte or any other byte gives 0.
  int length = lead < 0x80           ? 1
               : (lead >> 5) == 0x6  ? 2
               : (lead >> 4) == 0xE  ? 3
               : (lead >> 3) == 0x1E ? 4
                                     : 0;
  if (length <= 1 || i + length > text.size()) {
    ++i;
    return lead;
  }
  // For "ä" (C3 A4) the mask 0x7F >> 2 = 0x1F keeps 3 from the lead byte, and (3 << 6) | 0x24
  // gives 228.
  char32_t code = lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    // On a broken continuation only the lead byte is consumed, so decoding resumes at the very
    // next byte.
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
  // À to Þ become à to þ by adding 32. "×" (0xD7) is excluded because it is no letter.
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
  // The input is already folded, so everything below "ß" is its own base letter.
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
    // A two-letter base such as "ß" → "s", "s" hands out its second letter on the next call
    // through pending_.
    if (SortBase(FoldCase(DecodeNext(text_, pos_)), base) == 2) pending_ = base[1];
    letter = base[0];
    return true;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
  char32_t pending_ = 0;
};

}  // namespace

int CompareText(std::string_view a, std::string_view b) {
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
  // Reached only when the base letters agree. The folded characters now decide, so "Apfel" sorts
  // below "Äpfel" because a (97) < ä (228).
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = FoldCase(DecodeNext(a, i));
    char32_t cb = FoldCase(DecodeNext(b, j));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

char32_t NextTextCharacter(std::string_view text, std::size_t& pos) {
  return DecodeNext(text, pos);
}

char32_t FoldLetterCase(char32_t c) { return FoldCase(c); }

char32_t FirstBaseLetter(char32_t folded) {
  char32_t base[2];
  SortBase(folded, base);
  return base[0];
}

}  // namespace platform::vb
