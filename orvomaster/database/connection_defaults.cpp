#include "orvomaster/database/connection_defaults.h"

#include <cstdlib>
#include <string_view>

namespace orvo {
namespace {

// The value of an environment variable, or `fallback` when it is unset or empty.
std::string Setting(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(fallback);
  return value;
}

}  // namespace

std::string StandardDBBenutzer() { return Setting("ORVO_DB_DEFAULT_USER", "csqfamtms"); }
std::string StandardDBPasswort() { return Setting("ORVO_DB_DEFAULT_PASSWORD", "kqv275"); }
std::string StandardSqlServerBenutzer() { return Setting("ORVO_SQLSERVER_USER", "sa"); }
std::string StandardMySqlBenutzer() { return Setting("ORVO_MYSQL_USER", "root"); }
std::string KundendatenOrdner() { return Setting("ORVO_KUNDENDATEN_ORDNER", ""); }

}  // namespace orvo
