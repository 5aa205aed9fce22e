/*
 * Reads the service word from the environment setting and tests the stored command line for it.
 */
#include "orvomaster/foundation/service_mode.h"

#include "orvomaster/foundation/state.h"
#include "platform/env/environment_setting.h"

namespace orvo {

std::string ServiceWord() {
  return platform::EnvironmentSetting("ORVO_SERVICE_WORD", "dovuredodi");
}

// A plain substring search, so the word counts anywhere, even inside another argument.
bool ServiceModus() { return Kommandozeile.find(ServiceWord()) != std::string::npos; }

}  // namespace orvo
