#include "platform/ini/ini_file.h"

#include <sys/stat.h>

#include <mutex>
#include <optional>
#include <vector>

#include "platform/ini/ini_lines.h"
#include "platform/ini/ini_path.h"
#include "platform/ini/profile_lock.h"
#include "platform/text/codepage.h"
#include "platform/text/replacement_file.h"
#include "platform/text/text_file.h"

namespace platform::ini {
namespace {

// One read or write at a time within the process; ProfileLock keeps other processes out.
std::mutex& ProfileMutex() {
  static std::mutex mutex;
  return mutex;
}

// The first `max_chars` characters of a UTF-8 text, and how many there are.
long CutToChars(std::string_view text, long max_chars, std::string& out) {
  size_t pos = 0;
  long count = 0;
  while (pos < text.size() && count < max_chars) {
    text::NextCodePoint(text, pos);
    ++count;
  }
  out.assign(text.substr(0, pos));
  return count;
}

bool BreaksLine(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

// True for names and values that would not read back as the entry they were written as.
bool SpoilsTheFile(std::string_view section, std::string_view key, std::string_view value) {
  const std::string_view name = TrimBlanks(key);
  return TrimBlanks(section).empty() || name.empty() || name.front() == ';' ||
         name.front() == '[' || key.find('=') != std::string_view::npos ||
         section.find(']') != std::string_view::npos || BreaksLine(section) || BreaksLine(key) ||
         BreaksLine(value);
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

}  // namespace

long GetPrivateProfileString(std::string_view section, std::string_view key,
                             std::string_view default_value, std::string& returned, long size,
                             std::string_view file) {
  std::optional<std::string> value;
  if (const auto path = ProfileFilePath(file)) {
    std::lock_guard<std::mutex> lock(ProfileMutex());
    if (const auto lines = text::ReadTextLines(*path)) {
      value = FindProfileValue(*lines, section, key);
    }
  }
  if (!value) {
    std::string_view fallback = default_value;
    while (!fallback.empty() && (fallback.back() == ' ' || fallback.back() == '\t')) {
      fallback.remove_suffix(1);
    }
    value = std::string(fallback);
  }
  return CutToChars(*value, size > 0 ? size - 1 : 0, returned);
}

bool WritePrivateProfileString(std::string_view section, std::string_view key,
                               std::string_view value, std::string_view file) {
  if (SpoilsTheFile(section, key, value)) return false;
  const auto path = ProfileFilePath(file);
  if (!path) return false;

  std::lock_guard<std::mutex> lock(ProfileMutex());
  const ProfileLock file_lock(*path);
  if (!file_lock.held()) return false;
  // A file the user may not write is refused, also when the entry is already as wanted.
  if (!text::MayWriteFile(*path)) return false;
  auto lines = text::ReadTextLines(*path);
  const bool existed = lines.has_value();
  if (!existed) {
    if (Exists(*path)) return false;  // there but unreadable: never replace it
    lines.emplace();
  }
  if (!SetProfileValue(*lines, section, key, value) && existed) return true;
  return text::WriteTextLines(*path, *lines);
}

std::string ReadIniString(std::string_view section, std::string_view key, std::string_view file,
                          std::string_view default_value) {
  std::string value;
  GetPrivateProfileString(section, key, default_value, value, 255, file);
  return value;
}

}  // namespace platform::ini
