/*
 * Whole-file text helpers. Reading loads every byte and splits them with TakeLine, converting each
 * line from Windows-1252. Writing joins the lines with CR LF and hands them to a ReplacementFile.
 * Appending writes straight into the file with O_APPEND.
 */
#include "platform/text/text_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/text/codepage.h"
#include "platform/text/line_ends.h"
#include "platform/text/replacement_file.h"

namespace platform::text {
bool WriteAllBytes(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A short write returns fewer bytes than asked; dropping those and looping sends the rest, and
    // EINTR simply retries.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::vector<std::string> SplitTextLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) lines.push_back(Cp1252ToUtf8(TakeLine(bytes)));
  return lines;
}

std::optional<std::vector<std::string>> ReadTextLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return SplitTextLines(bytes);
}

bool WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  ReplacementFile file;
  return file.Open(path) && file.Write(text) && file.Commit();
}

bool AppendTextLine(const std::string& path, std::string_view line) {
  // Opened anew for each call and closed again; O_APPEND puts every write at the current end, and
  // 0644 applies only when the file is created.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool ok = WriteAllBytes(fd, Utf8ToCp1252(line) + "\r\n");
  ::close(fd);
  return ok;
}

}  // namespace platform::text
