/*
 * Reads the developer word from the environment and tells whether Kommandozeile contains it as an
 * exact-case substring.
 */
#include "orvomaster/foundation/developer_mode.h"

#include "orvomaster/foundation/state.h"
#include "platform/env/environment_setting.h"

namespace orvo {

std::string DeveloperWord() { return platform::EnvironmentSetting("ORVO_DEVELOPER_WORD", "vaspo"); }

bool EntwicklerModus() { return Kommandozeile.find(DeveloperWord()) != std::string::npos; }

}  // namespace orvo
