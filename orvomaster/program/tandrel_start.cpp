/*
 * Builds the path and arguments of the external Tandrel program and starts it, not waited for, for
 * one station.
 */
#include "orvomaster/program/tandrel_start.h"

#include <unistd.h>

#include "orvomaster/foundation/service_mode.h"
#include "orvomaster/foundation/state.h"
#include "platform/process/spawn.h"

namespace orvo {

std::string TandrelPfad() {
  std::string ordner = AktVerzeichnis;
  // The trailing slash is dropped so "/opt/x/" and "/opt/x" both give "/opt/x/Tandrel".
  if (!ordner.empty() && ordner.back() == '/') ordner.pop_back();
  return ordner + "/Tandrel";
}

std::vector<std::string> TandrelArgumente(const std::string& station) {
  std::vector<std::string> argumente = {"-M" + MandantNr, "-R" + station};
  if (ServiceModus()) argumente.push_back(ServiceWord());
  return argumente;
}

bool TandrelStarten(const std::string& station) {
  const std::string pfad = TandrelPfad();
  // A missing or non-executable file gives false without any attempt to start it.
  if (access(pfad.c_str(), X_OK) != 0) return false;
  // Success needs a positive value from StartDetached.
  return platform::process::StartDetached(pfad, TandrelArgumente(station)) > 0;
}

}  // namespace orvo
