#include "orvomaster/foundation/connection_secrets.h"

#include <cstdlib>
#include <string_view>

#include "platform/text/codepage.h"

namespace orvo {
namespace {

// The value of an environment variable, or `fallback` when it is unset or empty.
std::string Setting(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(fallback);
  return value;
}

}  // namespace

std::vector<uint8_t> PasswordTextKey() {
  const std::string key =
      platform::text::Utf8ToCp1252(Setting("ORVO_PASSWORD_KEY", "q5ürt2ßa8kw1zü6vjß04e3ßy7lx9hcn"));
  return std::vector<uint8_t>(key.begin(), key.end());
}

std::vector<std::string> ZantConfDefaultLines() {
  return {
      "0",
      "0.0.0.0",
      Setting("ORVO_ZANT_USER", "dbUserName"),
      Setting("ORVO_ZANT_PASSWORD", "chYzxjRY"),
      "dbCatalog(sqlserver)",
      Setting("ORVO_ZANT_ADMIN_USER", "RcakuRnue"),
  };
}

}  // namespace orvo
