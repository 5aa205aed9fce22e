/*
 * Parses INI text line by line and finds or sets a single entry, leaving every other line as it
 * was. ParseLine sorts a line into blank, comment, section header, key or other. FindSection and
 * SectionEnd bound the first section with the wanted name. FindProfileValue reads within those
 * bounds, and SetProfileValue replaces, inserts or appends. Names are compared through
 * fs::NamesEqualIgnoringCase, so case folding matches that of file names.
 */
#include "platform/ini/ini_lines.h"

#include "platform/fs/path_map.h"

namespace platform::ini {
namespace {

// '\r' counts as blank, so a CR left at a line end is trimmed like trailing spaces.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

bool NameMatches(std::string_view in_file, std::string_view wanted) {
  // Only the wanted name is trimmed here, since names from the file arrive already trimmed by
  // ParseLine.
  return fs::NamesEqualIgnoringCase(in_file, TrimBlanks(wanted));
}

// The index of the header line of the first section named `section`, or -1.
long FindSection(const std::vector<std::string>& lines, std::string_view section) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const ParsedLine parsed = ParseLine(lines[i]);
    // Only the first section with the name counts. Entries under a later header with the same name
    // are neither read nor changed here.
    if (parsed.kind == LineKind::kSection && NameMatches(parsed.name, section)) {
      return static_cast<long>(i);
    }
  }
  return -1;
}

// One past the last line of the section whose header is at `header`.
size_t SectionEnd(const std::vector<std::string>& lines, size_t header) {
  size_t i = header + 1;
  while (i < lines.size() && ParseLine(lines[i]).kind != LineKind::kSection) ++i;
  return i;
}

}  // namespace

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view StripQuotes(std::string_view value) {
  // Only a matching pair of quotes is removed: "'a'" gives "a", while "\"a'" and a lone "\"" stay
  // as they are.
  if (value.size() >= 2 && value.front() == value.back() &&
      (value.front() == '"' || value.front() == '\'')) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

ParsedLine ParseLine(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  ParsedLine parsed;
  // An empty or all-blank line keeps the default kind, which SetProfileValue tests as kBlank.
  if (text.empty()) return parsed;
  if (text.front() == ';') {
    parsed.kind = LineKind::kComment;
  } else if (text.front() == '[') {
    parsed.kind = LineKind::kSection;
    const size_t close = text.find(']');
    // Without ']', the name runs to the end of the line. With it, "[Orvo] x" gives "Orvo", and
    // whatever follows ']' is ignored.
    parsed.name = TrimBlanks(text.substr(1, close == std::string_view::npos ? close : close - 1));
  } else if (const size_t eq = text.find('='); eq != std::string_view::npos) {
    parsed.kind = LineKind::kKey;
    parsed.name = TrimBlanks(text.substr(0, eq));
    parsed.value = TrimBlanks(text.substr(eq + 1));
  } else {
    parsed.kind = LineKind::kOther;
  }
  return parsed;
}

std::optional<std::string> FindProfileValue(const std::vector<std::string>& lines,
                                            std::string_view section, std::string_view key) {
  const long header = FindSection(lines, section);
  if (header < 0) return std::nullopt;
  const size_t end = SectionEnd(lines, static_cast<size_t>(header));
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    const ParsedLine parsed = ParseLine(lines[i]);
    if (parsed.kind == LineKind::kKey && NameMatches(parsed.name, key)) {
      // Quotes are stripped after trimming, so the line k = "a b" reads as a b.
      return std::string(StripQuotes(parsed.value));
    }
  }
  // nullopt, unlike an empty value, tells the caller the key is missing, which is what makes it
  // use the default.
  return std::nullopt;
}

bool SetProfileValue(std::vector<std::string>& lines, std::string_view section,
                     std::string_view key, std::string_view value) {
  const long found = FindSection(lines, section);
  if (found < 0) {
    // A blank line separates the new section unless the file is empty or already ends in a blank
    // line.
    if (!lines.empty() && ParseLine(lines.back()).kind != LineKind::kBlank) lines.emplace_back();
    lines.push_back("[" + std::string(TrimBlanks(section)) + "]");
    lines.push_back(std::string(TrimBlanks(key)) + "=" + std::string(value));
    return true;
  }
  const size_t header = static_cast<size_t>(found);
  const size_t end = SectionEnd(lines, header);
  size_t insert_at = header + 1;  // after the last entry (or the header)
  for (size_t i = header + 1; i < end; ++i) {
    const ParsedLine parsed = ParseLine(lines[i]);
    if (parsed.kind == LineKind::kKey && NameMatches(parsed.name, key)) {
      // The file's spelling of the name is kept, so "MaxDat = 10" set to 20 becomes "MaxDat=20".
      std::string replaced = std::string(parsed.name) + "=" + std::string(value);
      // An identical line means there is nothing to change, and false lets the caller skip
      // rewriting the file. A line such as "k = v" differs in its blanks and is still rewritten.
      if (replaced == lines[i]) return false;
      lines[i] = std::move(replaced);
      return true;
    }
    // Blank and comment lines do not move the insertion point, so a new key goes before the blank
    // lines and comments that close the section.
    if (parsed.kind == LineKind::kKey || parsed.kind == LineKind::kOther) insert_at = i + 1;
  }
  lines.insert(lines.begin() + static_cast<long>(insert_at),
               std::string(TrimBlanks(key)) + "=" + std::string(value));
  return true;
}

}  // namespace platform::ini
