#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/text/codepage.h"

// For tests that read what a run wrote: its daily logs and the count of a text in them or in
// its mail.
namespace orvo::testing {

// Every daily log in `folder` as UTF-8 text (the program's clock may run on another day than
// the one the folder was made on, so every log file counts).
inline std::string DailyLogs(const std::filesystem::path& folder) {
  std::string text;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".log") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    text += platform::text::Cp1252ToUtf8(bytes.str());
  }
  return text;
}

// Counts the occurrences of `part` in `text`.
inline int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace orvo::testing
