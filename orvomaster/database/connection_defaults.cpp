/*
 * Each function returns its environment variable through EnvironmentSetting, or the built-in text
 * when that yields nothing; no value is kept here, so every call reads the environment again.
 */
#include "orvomaster/database/connection_defaults.h"

#include <string_view>

#include "platform/env/environment_setting.h"

namespace orvo {

using platform::EnvironmentSetting;
std::string StandardDBBenutzer() { return EnvironmentSetting("ORVO_DB_DEFAULT_USER", "csqfamtms"); }
std::string StandardDBPasswort() {
  return EnvironmentSetting("ORVO_DB_DEFAULT_PASSWORD", "kqv275");
}
std::string StandardSqlServerBenutzer() { return EnvironmentSetting("ORVO_SQLSERVER_USER", "sa"); }
std::string StandardMySqlBenutzer() { return EnvironmentSetting("ORVO_MYSQL_USER", "root"); }
// The empty built-in text stands for "no such folder", so a caller that gets an empty name has no
// customer-data folder to look for.
std::string KundendatenOrdner() { return EnvironmentSetting("ORVO_KUNDENDATEN_ORDNER", ""); }

}  // namespace orvo
