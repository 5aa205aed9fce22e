#pragma once

#include <string_view>

namespace platform::text {

// The one rule for where a line of 8-bit text ends, shared by every reader of text files
// (whole-file reads, VB's Line Input, the INI profile): CR LF, LF, and a CR alone each end a
// line, as VB's Line Input ended lines at a CR.

// Takes the first line off the front of `bytes` and returns it without its line end; `bytes`
// then starts at the next line. Text without a line end is one line and leaves `bytes` empty.
std::string_view TakeLine(std::string_view& bytes);

// True when the first line of `bytes` is complete: a line end is there and is not a CR that
// is the last byte (an LF may follow it in bytes not read yet). A reader that gets the file
// in pieces reads on until this holds or the file ends.
bool HoldsWholeLine(std::string_view bytes);

}  // namespace platform::text
