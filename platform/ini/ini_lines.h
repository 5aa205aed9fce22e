#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

// The rules of the Windows profile format on the lines of one file (UTF-8, without line
// ends), apart from any disk access: "[name]" opens a section, "key=value" holds a value,
// ";" starts a comment. Section and key names are compared without regard to case, names
// and values without the blanks around them.

// What one line of a profile file is.
enum class LineKind {
  kBlank,    // nothing but blanks
  kComment,  // first non-blank character ";"
  kSection,  // "[name]"; a missing "]" takes the rest of the line as the name
  kKey,      // "key=value", split at the first "="
  kOther,    // anything else; kept, never matched
};

// One line taken apart. `name` and `value` point into the line, blanks around them removed;
// `value` is the raw text after "=", quotes still on.
struct ParsedLine {
  LineKind kind = LineKind::kBlank;
  std::string_view name;
  std::string_view value;
};

ParsedLine ParseLine(std::string_view line);

// The text without the blanks (spaces, tabs) at either end.
std::string_view TrimBlanks(std::string_view text);

// A value as the profile reader returns it: a value enclosed in matching quotes ('…' or
// "…") loses them.
std::string_view StripQuotes(std::string_view value);

// The value of `key` in the first section named `section`, trimmed and unquoted; nullopt
// when the section or the key is missing. A key present with nothing after "=" gives "".
std::optional<std::string> FindProfileValue(const std::vector<std::string>& lines,
                                            std::string_view section, std::string_view key);

// Sets `key` in the first section named `section` to `value`, written as it stands. An
// existing key line is replaced in place (keeping the key's spelling in the file); a new
// key goes after the last entry of its section, before the blank lines and comments that
// trail it; a new section is appended at the end, after a blank line. Every other line is
// left alone. Returns false when the lines already held that entry unchanged.
bool SetProfileValue(std::vector<std::string>& lines, std::string_view section,
                     std::string_view key, std::string_view value);

}  // namespace platform::ini
