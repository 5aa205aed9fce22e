/*
 * Builds the program's ODBC connection text. Every field but the driver goes through
 * QuoteConnectionValue, which leaves plain values alone and hands the rest to Braced; the driver
 * name is always braced.
 */
#include "platform/db/odbc_connection_text.h"

namespace platform::db {
namespace {

// "{value}" with every "}" doubled.
std::string Braced(std::string_view value) {
  std::string quoted = "{";
  for (char c : value) {
    quoted += c;
    // Doubling each "}" lets a reader tell it from the closing brace, so "p}w" becomes "{p}}w}".
    if (c == '}') quoted += '}';
  }
  return quoted + "}";
}

}  // namespace

std::string QuoteConnectionValue(std::string_view value) {
  // Only ";", "{" and "}" can end or open a value, so any other value is returned as given, the
  // empty one included.
  if (value.find_first_of(";{}") == std::string_view::npos) return std::string(value);
  return Braced(value);
}

std::string OdbcConnectionText(const OdbcConnectionFields& f) {
  return "DRIVER=" + Braced(f.driver) + "; DATABASE=" + QuoteConnectionValue(f.database) +
         "; SERVER=" + QuoteConnectionValue(f.server) + "; Port=" + QuoteConnectionValue(f.port) +
         "; UID=" + QuoteConnectionValue(f.user) + "; PWD=" + QuoteConnectionValue(f.password) +
         "; Option=3";
}

}  // namespace platform::db
