/*
 * Supplies credential settings from the environment: the key of the "&h" password texts as
 * Windows-1252 bytes, and the six lines of a new zant.conf. Each setting falls back to a built-in
 * value.
 */
#include "orvomaster/foundation/connection_secrets.h"

#include <string_view>

#include "platform/env/environment_setting.h"
#include "platform/text/codepage.h"

namespace orvo {

using platform::EnvironmentSetting;
std::vector<uint8_t> PasswordTextKey() {
  const std::string key = platform::text::Utf8ToCp1252(
      EnvironmentSetting("ORVO_PASSWORD_KEY", "q5ürt2ßa8kw1zü6vjß04e3ßy7lx9hcn"));
  return std::vector<uint8_t>(key.begin(), key.end());
}

std::vector<std::string> ZantConfDefaultLines() {
  return {
      "0",
      "0.0.0.0",
      EnvironmentSetting("ORVO_ZANT_USER", "dbUserName"),
      EnvironmentSetting("ORVO_ZANT_PASSWORD", "chYzxjRY"),
      "dbCatalog(sqlserver)",
      EnvironmentSetting("ORVO_ZANT_ADMIN_USER", "RcakuRnue"),
  };
}

}  // namespace orvo
