#include "platform/vb/strings.h"

#include <algorithm>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "platform/text/codepage.h"
#include "platform/vb/error.h"
#include "platform/vb/text_compare.h"

namespace platform::vb {
namespace {

using platform::text::AppendUtf8;
using platform::text::NextCodePoint;

// Number of plain ASCII bytes from `pos` on, at most `limit`. Texts the program loops over
// character by character (device answers, files) are mostly ASCII, where a character is a
// byte: 64 bytes at a time are tested for a byte of 80h or above.
size_t AsciiRun(std::string_view text, size_t pos, size_t limit) {
  const size_t end = pos + std::min(limit, text.size() - pos);
  const char* const data = text.data();
  size_t i = pos;
#ifdef __SSE2__
  auto load = [data](size_t at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
  };
  while (i + 64 <= end &&
         _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(load(i), load(i + 16)),
                                        _mm_or_si128(load(i + 32), load(i + 48)))) == 0) {
    i += 64;
  }
  while (i + 16 <= end && _mm_movemask_epi8(load(i)) == 0) i += 16;
#else
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  auto word = [data](size_t at) {
    uint64_t w;
    std::memcpy(&w, data + at, 8);
    return w;
  };
  while (i + 8 <= end && (word(i) & kHighBits) == 0) i += 8;
#endif
  while (i < end && static_cast<unsigned char>(data[i]) < 0x80) ++i;
  return i - pos;
}

// Byte offset of the character `chars` characters after byte `from` (the end when the
// text is shorter).
size_t ByteOffset(std::string_view text, int64_t chars, size_t from = 0) {
  size_t pos = from;
  while (chars > 0 && pos < text.size()) {
    const size_t ascii = AsciiRun(text, pos, static_cast<size_t>(chars));
    pos += ascii;
    chars -= static_cast<int64_t>(ascii);
    if (chars > 0 && pos < text.size()) {
      NextCodePoint(text, pos);
      --chars;
    }
  }
  return pos;
}

// Number of characters between the byte offsets `from` and `to`.
int32_t CharsBetween(std::string_view text, size_t from, size_t to) {
  int32_t count = 0;
  size_t pos = from;
  while (pos < to) {
    const size_t ascii = AsciiRun(text, pos, to - pos);
    pos += ascii;
    count += static_cast<int32_t>(ascii);
    if (pos < to) {
      NextCodePoint(text, pos);
      ++count;
    }
  }
  return count;
}

char32_t UpperOf(char32_t c) {
  if (c >= U'a' && c <= U'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  switch (c) {
    case 0xFF:
      return 0x178;  // ÿ
    case 0x161:
      return 0x160;  // š
    case 0x17E:
      return 0x17D;  // ž
    case 0x153:
      return 0x152;  // œ
    default:
      return c;
  }
}

char32_t LowerOf(char32_t c) {
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  switch (c) {
    case 0x178:
      return 0xFF;
    case 0x160:
      return 0x161;
    case 0x17D:
      return 0x17E;
    case 0x152:
      return 0x153;
    default:
      return c;
  }
}

// Maps the letters and copies every other byte as it is. Each mapped pair has the same
// UTF-8 length, so byte offsets in the result are those of the input.
std::string MapCase(std::string_view text, char32_t (*map)(char32_t)) {
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t start = pos;
    const char32_t c = NextCodePoint(text, pos);
    const char32_t mapped = map(c);
    if (mapped == c) {
      out.append(text.substr(start, pos - start));
    } else {
      AppendUtf8(out, mapped);
    }
  }
  return out;
}

// The form in which a comparison looks at a text: a binary compare looks at the text itself
// (no copy), a text compare at its upper case, kept in `folded`. Upper-casing keeps every
// byte offset.
std::string_view Folded(std::string_view text, CompareMethod compare, std::string& folded) {
  if (compare != vbTextCompare) return text;
  folded = MapCase(text, UpperOf);
  return folded;
}

void CheckStart(int32_t start) {
  if (start < 1) Raise(kErrInvalidCall);
}

void CheckCount(int32_t count) {
  if (count < 0) Raise(kErrInvalidCall);
}

}  // namespace

int32_t Len(std::string_view text) { return CharsBetween(text, 0, text.size()); }

std::string Mid(std::string_view text, int32_t start) {
  CheckStart(start);
  return std::string(text.substr(ByteOffset(text, start - 1)));
}

std::string Mid(std::string_view text, int32_t start, int32_t length) {
  CheckStart(start);
  CheckCount(length);
  const size_t begin = ByteOffset(text, start - 1);
  const size_t end = ByteOffset(text, length, begin);
  return std::string(text.substr(begin, end - begin));
}

std::string Left(std::string_view text, int32_t length) {
  CheckCount(length);
  return std::string(text.substr(0, ByteOffset(text, length)));
}

std::string Right(std::string_view text, int32_t length) {
  CheckCount(length);
  const int32_t total = Len(text);
  if (length >= total) return std::string(text);
  return std::string(text.substr(ByteOffset(text, total - length)));
}

int32_t InStr(std::string_view text, std::string_view find) {
  return InStr(1, text, find, vbBinaryCompare);
}

int32_t InStr(int32_t start, std::string_view text, std::string_view find, CompareMethod compare) {
  CheckStart(start);
  // Only the part from `start` on is read (and, for a text compare, upper-cased), so a loop
  // that searches on from the last find reads the text about once.
  const size_t begin = ByteOffset(text, start - 1);
  if (begin >= text.size()) return 0;  // start is past the last character
  if (find.empty()) return start;
  std::string folded_text;
  std::string folded_find;
  const std::string_view haystack = Folded(text.substr(begin), compare, folded_text);
  const std::string_view needle = Folded(find, compare, folded_find);
  const size_t found = haystack.find(needle);
  return found == std::string_view::npos ? 0 : start + CharsBetween(haystack, 0, found);
}

int32_t InStrRev(std::string_view text, std::string_view find, int32_t start,
                 CompareMethod compare) {
  if (start != -1) CheckStart(start);
  const int32_t total = Len(text);
  if (start == -1) start = total;
  if (text.empty() || start > total) return 0;
  if (find.empty()) return start;
  std::string folded_text;
  std::string folded_find;
  const std::string_view haystack = Folded(text, compare, folded_text);
  const std::string_view needle = Folded(find, compare, folded_find);
  const size_t limit = ByteOffset(haystack, start);
  if (needle.size() > limit) return 0;
  const size_t found = haystack.rfind(needle, limit - needle.size());
  return found == std::string_view::npos ? 0 : CharsBetween(haystack, 0, found) + 1;
}

std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    int32_t start, int32_t count, CompareMethod compare) {
  CheckStart(start);
  if (count < -1) Raise(kErrInvalidCall);
  const std::string_view subject = text.substr(ByteOffset(text, start - 1));
  if (find.empty() || count == 0) return std::string(subject);
  std::string folded_text;
  std::string folded_find;
  const std::string_view haystack = Folded(subject, compare, folded_text);
  const std::string_view needle = Folded(find, compare, folded_find);
  std::string out;
  size_t pos = 0;
  for (int32_t done = 0; count == -1 || done < count; ++done) {
    const size_t found = haystack.find(needle, pos);
    if (found == std::string_view::npos) break;
    out.append(subject.substr(pos, found - pos));
    out.append(replacement);
    pos = found + needle.size();
  }
  out.append(subject.substr(pos));
  return out;
}

std::string LTrim(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string RTrim(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string Trim(std::string_view text) { return LTrim(RTrim(text)); }

std::string UCase(std::string_view text) { return MapCase(text, UpperOf); }
std::string LCase(std::string_view text) { return MapCase(text, LowerOf); }

int32_t Asc(std::string_view text) {
  if (text.empty()) Raise(kErrInvalidCall);
  size_t pos = 0;
  const int code = platform::text::CodePointToCp1252(NextCodePoint(text, pos));
  return code < 0 ? '?' : code;
}

std::string Chr(int32_t code) {
  if (code < 0 || code > 255) Raise(kErrInvalidCall);
  std::string out;
  AppendUtf8(out, platform::text::Cp1252ToCodePoint(static_cast<unsigned char>(code)));
  return out;
}

std::string Space(int32_t count) {
  CheckCount(count);
  return std::string(count, ' ');
}

std::string String(int32_t count, std::string_view character) {
  CheckCount(count);
  if (character.empty()) Raise(kErrInvalidCall);
  const std::string_view first = character.substr(0, ByteOffset(character, 1));
  std::string out;
  out.reserve(first.size() * count);
  for (int32_t i = 0; i < count; ++i) out.append(first);
  return out;
}

std::string String(int32_t count, int32_t char_code) {
  if (char_code < 0) Raise(kErrInvalidCall);
  return String(count, Chr(char_code % 256));  // VB takes a code above 255 modulo 256
}

int32_t StrComp(std::string_view a, std::string_view b, CompareMethod compare) {
  // A binary compare orders by character code, which is UTF-8's byte order; a text compare
  // follows the program's one text rule, which the database's compares follow too.
  const int order = compare == vbTextCompare ? CompareText(a, b) : a.compare(b);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

std::vector<std::string> Split(std::string_view text, std::string_view delimiter, int32_t limit,
                               CompareMethod compare) {
  if (limit < -1) Raise(kErrInvalidCall);
  std::vector<std::string> parts;
  if (text.empty() || limit == 0) return parts;
  std::string folded_text;
  std::string folded_delimiter;
  const std::string_view haystack = Folded(text, compare, folded_text);
  const std::string_view needle = Folded(delimiter, compare, folded_delimiter);
  size_t pos = 0;
  while (!needle.empty() && (limit == -1 || static_cast<int32_t>(parts.size()) < limit - 1)) {
    const size_t found = haystack.find(needle, pos);
    if (found == std::string_view::npos) break;
    parts.emplace_back(text.substr(pos, found - pos));
    pos = found + needle.size();
  }
  parts.emplace_back(text.substr(pos));
  return parts;
}

std::string Join(const std::vector<std::string>& parts, std::string_view delimiter) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out.append(delimiter);
    out.append(parts[i]);
  }
  return out;
}

}  // namespace platform::vb
