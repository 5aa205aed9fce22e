#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::text {

// Whole-file access to the 8-bit text files the system shares with other programs:
// Windows-1252 on disk, UTF-8 in the program; written with CR LF, read with the line ends
// of line_ends.h (CR LF, LF or a CR alone).
// Paths are paths of this machine (map stored ones with platform::fs::ResolvePath first).

// The lines of a file without their line ends; nullopt when it cannot be read. A last
// line without a line end is a line; a file that ends with a line end has no empty line
// after it.
std::optional<std::vector<std::string>> ReadTextLines(const std::string& path);

// Replaces the file with the lines, each ended by CR LF, through a ReplacementFile, so a
// failed write leaves the old file whole and a read-only file is refused. Returns false
// (errno set) when it cannot.
bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Appends one line and CR LF, creating the file when missing.
bool AppendTextLine(const std::string& path, std::string_view line);

// Writes all bytes to an open file descriptor, going on after interrupted and short writes.
// False (errno set) when the system refuses.
bool WriteAllBytes(int fd, std::string_view bytes);

// Splits 8-bit file contents into UTF-8 lines as ReadTextLines does.
std::vector<std::string> SplitTextLines(std::string_view bytes);

}  // namespace platform::text
