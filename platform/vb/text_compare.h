#pragma once

#include <cstddef>
#include <string_view>

// The one rule by which the program compares text "without regard to case": VB's text
// compare (StrComp, Option Compare Text) and the Jet engine's compares and LIKE
// (platform/db) both follow it, so a list sorted in the program and the same list sorted by
// the database agree.
namespace platform::vb {

// Compares two UTF-8 texts as German regional settings do: letter case does not count,
// umlauts included ("Zähler" equals "ZÄHLER"); an accented letter sorts with its base letter
// and "ß" as "ss" (Äpfel after Apfel, before Birne), and only between texts that read alike
// that way does the accent decide (a before ä). Returns a negative number, 0 or a positive
// number; 0 exactly when the texts are equal without regard to case. Bytes that are no valid
// UTF-8 read as single Latin-1 characters, so every input has a consistent order.
int CompareText(std::string_view a, std::string_view b);

// The next character of UTF-8 text at `pos`, advancing `pos`; a byte that starts no valid
// sequence is read as the Latin-1 character of that number.
char32_t NextTextCharacter(std::string_view text, std::size_t& pos);

// Lower case of the letters of Windows-1252 (ASCII, Latin-1, Š Œ Ž Ÿ); other characters
// stay.
char32_t FoldLetterCase(char32_t c);

// The base letter a case-folded character sorts with: "ä" → "a", "ß" → "s" (the first of
// its two), other characters themselves.
char32_t FirstBaseLetter(char32_t folded);

}  // namespace platform::vb
