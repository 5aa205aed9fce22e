#pragma once

#include <cstdlib>
#include <string>
#include <string_view>

namespace platform {

// A setting of this installation given in the environment: the value of the variable `name`,
// or `fallback` when it is unset or empty. Built-in credentials and keys are read this way,
// with their original values as fallbacks, by the program and by the M-Bus control alike.
inline std::string EnvironmentSetting(const char* name, std::string_view fallback) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::string(fallback);
  return value;
}

}  // namespace platform
