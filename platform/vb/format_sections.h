#pragma once

#include <string_view>
#include <vector>

namespace platform::vb {

// Splits a Format pattern at its section separators ";" ("0;(0);\z\e\r\o" has three
// sections); a ";" escaped with "\" or inside "..." stays in its section. A pattern without
// a separator is one section.
std::vector<std::string_view> SplitSections(std::string_view pattern);

// The section of a number pattern that writes `value`: positive (and zero, with fewer than
// three sections); negative; zero; the fourth is for Null (see NullSection). A missing or
// empty section falls back to the first. `negative_in_own_section` tells the caller that the
// chosen section writes the negative value without its own "-".
std::string_view NumberSection(std::string_view pattern, double value,
                               bool& negative_in_own_section);

// The section a Null writes when the pattern has one for it: the fourth of a number
// pattern, the second of a text pattern (`text_pattern`). Empty when there is none.
std::string_view NullSection(std::string_view pattern, bool text_pattern);

// The section of a text pattern that writes `text`: the second, when there is one, for an
// empty text; otherwise the first. More than two sections raise error 5.
std::string_view TextSection(std::string_view pattern, std::string_view text);

}  // namespace platform::vb
