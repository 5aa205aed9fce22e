#pragma once

#include <string>
#include <string_view>

namespace orvo {

// A setting of this installation given in the environment: the value of the variable `name`,
// or `fallback` when it is unset or empty. Built-in credentials and keys are read this way,
// with the program's original values as fallbacks.
std::string EnvironmentSetting(const char* name, std::string_view fallback);

}  // namespace orvo
