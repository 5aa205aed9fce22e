/*
 * Reads the program's time-outs from the environment, recognises the MariaDB driver by its library
 * file name, and appends that driver's socket time-out options to a connection text.
 */
#include "platform/db/odbc_timeouts.h"

#include <cstdlib>

namespace platform::db {

OdbcTimeouts ProgramOdbcTimeouts() {
  OdbcTimeouts timeouts;
  const char* setting = std::getenv("ORVO_DB_COMMAND_TIMEOUT");
  if (setting == nullptr || *setting == '\0') return timeouts;
  char* end = nullptr;
  const unsigned long seconds = std::strtoul(setting, &end, 10);
  // Only a setting that strtoul consumes to its end is taken, so "30s" or "zehn" keep the default
  // 30.
  if (*end == '\0') timeouts.command_seconds = static_cast<unsigned>(seconds);
  return timeouts;
}

bool IsMariaDbDriverLibrary(std::string_view library) {
  // Only the base name after the last "/" is tested, so a directory named "libmaodbc" does not
  // count.
  const size_t slash = library.rfind('/');
  return library.substr(slash == std::string_view::npos ? 0 : slash + 1).starts_with("libmaodbc");
}

std::string WithMariaDbTimeouts(std::string_view connection_text, const OdbcTimeouts& timeouts) {
  std::string text(connection_text);
  auto add = [&text](const char* key, unsigned seconds) {
    if (seconds == 0) return;
    // Trailing spaces are trimmed and "; " added unless the text ends in ";", so "DSN=x; " gains
    // one space and an empty text gets no separator.
    const size_t last = text.find_last_not_of(' ');
    text.erase(last == std::string::npos ? 0 : last + 1);
    if (!text.empty()) text += text.back() == ';' ? " " : "; ";
    text += std::string(key) + "=" + std::to_string(seconds);
  };
  add("CONN_TIMEOUT", timeouts.connect_seconds);
  add("READ_TIMEOUT", timeouts.command_seconds);
  add("WRITE_TIMEOUT", timeouts.command_seconds);
  return text;
}

}  // namespace platform::db
