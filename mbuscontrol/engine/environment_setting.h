#ifndef MBUSCONTROL_ENGINE_ENVIRONMENT_SETTING_H_
#define MBUSCONTROL_ENGINE_ENVIRONMENT_SETTING_H_

#include <string>
#include <string_view>

namespace mbus {

// A setting of this installation given in the environment: the value of the variable `name`,
// or `fallback` when it is unset or empty. The control's built-in keys are read this way, with
// their original values as fallbacks.
std::string EnvironmentSetting(const char* name, std::string_view fallback);

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_ENVIRONMENT_SETTING_H_
