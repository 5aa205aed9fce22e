#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::vb {

// VB's string functions on UTF-8 text. Positions and lengths count characters, not bytes,
// and start at 1 as in VB: Mid("Zähler", 2, 3) = "ähl". A start below 1 or a negative
// length raises error 5, as VB does.

// How InStr, InStrRev, Replace, StrComp and Split compare: binary is by character code,
// text ignores letter case (umlauts included). StrComp's text compare also sorts an umlaut
// with its base letter and "ß" as "ss" (CompareText in text_compare.h), as the database does.
enum CompareMethod : int { vbBinaryCompare = 0, vbTextCompare = 1 };

// Number of characters.
int32_t Len(std::string_view text);

// `length` characters from `start` (all the rest when omitted); a start past the end
// gives "". Plain ASCII is skipped eight bytes at a time, so a loop over the characters of
// a long text stays quick.
std::string Mid(std::string_view text, int32_t start);
std::string Mid(std::string_view text, int32_t start, int32_t length);
std::string Left(std::string_view text, int32_t length);
std::string Right(std::string_view text, int32_t length);

// Position of `find` in `text` from `start` (1 when omitted), or 0. An empty `find` is
// found at `start` when start is within the text.
int32_t InStr(std::string_view text, std::string_view find);
int32_t InStr(int32_t start, std::string_view text, std::string_view find,
              CompareMethod compare = vbBinaryCompare);

// Position of the last `find` that ends at or before `start` (-1: the end), or 0.
int32_t InStrRev(std::string_view text, std::string_view find, int32_t start = -1,
                 CompareMethod compare = vbBinaryCompare);

// Replaces `count` occurrences (-1: all) from `start` on. As in VB the result begins at
// `start`: Replace("abcabc", "b", "x", 3) = "caxc".
std::string Replace(std::string_view text, std::string_view find, std::string_view replacement,
                    int32_t start = 1, int32_t count = -1, CompareMethod compare = vbBinaryCompare);

// Removes blanks (the space character only, not tabs) at the ends.
std::string Trim(std::string_view text);
std::string LTrim(std::string_view text);
std::string RTrim(std::string_view text);

// Letter case of the Windows-1252 letters, umlauts included; "ß" stays.
std::string UCase(std::string_view text);
std::string LCase(std::string_view text);

// The Windows-1252 code of the first character (Asc("ä") = 228, a character outside the
// code page gives 63, "?"); "" raises error 5.
int32_t Asc(std::string_view text);
// The character of a Windows-1252 code (Chr(128) = "€"); a code outside 0-255 raises 5.
std::string Chr(int32_t code);

// `count` blanks; `count` copies of the first character of `character` or of a code.
std::string Space(int32_t count);
std::string String(int32_t count, std::string_view character);
std::string String(int32_t count, int32_t char_code);

// -1, 0 or 1.
int32_t StrComp(std::string_view a, std::string_view b, CompareMethod compare = vbBinaryCompare);

// The parts between delimiters (at most `limit`, the last holding the rest; -1: no limit).
// "" gives no parts; an empty delimiter gives the whole text as one part.
std::vector<std::string> Split(std::string_view text, std::string_view delimiter = " ",
                               int32_t limit = -1, CompareMethod compare = vbBinaryCompare);
std::string Join(const std::vector<std::string>& parts, std::string_view delimiter = " ");

}  // namespace platform::vb
