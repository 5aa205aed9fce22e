/*
 * Returns an environment variable's value, or the fallback when the variable is unset or empty.
 */
#include "mbuscontrol/engine/environment_setting.h"

#include <cstdlib>

namespace mbus {

std::string EnvironmentSetting(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(fallback);
  return value;
}

}  // namespace mbus
