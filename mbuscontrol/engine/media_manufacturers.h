#ifndef MBUSCONTROL_ENGINE_MEDIA_MANUFACTURERS_H_
#define MBUSCONTROL_ENGINE_MEDIA_MANUFACTURERS_H_

#include <string>
#include <string_view>

namespace mbus {

// Medium names and manufacturer codes of an answer's header.

// The medium name in the current language: `variable` != 0 reads a variable-data medium byte
// (00h..1Fh), 0 a fixed-data 4-bit code (0..15); anything else gives the "Unknown" text.
std::string ExtractMedium(int variable, unsigned char medium);

// The medium code whose name in the current language equals `text` exactly; 0 when none does.
unsigned char CalculateMedium(int variable, std::string_view text);

// Replaces a medium name of language `from` by the same medium's name in language `to`
// (variable-data names searched first, then fixed-data ones). Unchanged when a language is
// outside 0..8 or the name is not found.
void ChangeMediumLanguage(int from, int to, std::string& text);

// The three letters of a manufacturer code (5 bits each, most significant first, letter =
// group + 64, so group 0 gives '@').
std::string ExtractManufacturer(unsigned short code);

// The manufacturer code of the first three characters of `text` (missing characters count 0),
// modulo 65536.
unsigned short CalculateManufacturer(std::string_view text);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_MEDIA_MANUFACTURERS_H_
