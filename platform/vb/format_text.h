#pragma once

#include <string>
#include <string_view>

namespace platform::vb {

// Fills a text into a pattern of "&" (a character or nothing) and "@" (a character or a
// blank) placeholders, from the right as VB does; characters beyond the placeholders are
// written before the first one, so "&&&" leaves a longer text whole. "!" fills from the left
// instead (the surplus then follows the last placeholder), "<" writes the text in lower and
// ">" in upper case; the three flags themselves write nothing, and a pattern without
// placeholders writes the whole text after its literals (Format(s, ">") is s in upper case). "\x"
// and "..." are literal. A second section (after ";") writes an empty text; more sections raise
// error 5.
std::string FormatText(std::string_view text, std::string_view pattern);

}  // namespace platform::vb
