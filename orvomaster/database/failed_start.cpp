#include "orvomaster/database/failed_start.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <utility>

#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "platform/ui/unattended.h"

namespace orvo {
namespace {

std::function<void()>& ShowSettings() {
  static std::function<void()> show;
  return show;
}

void ExitAtOnce(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

std::function<void(int)>& ProcessExit() {
  static std::function<void(int)> exit = ExitAtOnce;
  return exit;
}

}  // namespace

FailedStartAction ActionAfterFailedStart() {
  return platform::ui::ShowsDialogs() ? FailedStartAction::kShowSettings : FailedStartAction::kExit;
}

void SetEinstellungenZeigen(std::function<void()> showModal) {
  ShowSettings() = std::move(showModal);
}

void EinstellungenZeigen() {
  if (!ShowSettings()) return;
  try {
    ShowSettings()();
  } catch (const std::exception&) {
  }
}

void EndAfterFailedStart(const std::string& reason) {
  LogSchreiben("Programmende: " + reason);
  std::cerr << "OrvoMaster beendet: " << reason << "\n";
  CloseAlleDB();
  ProcessExit()(kExitStatusDatenbankFehler);
}

void SetFailedStartExit(std::function<void(int status)> exit) {
  ProcessExit() = exit ? std::move(exit) : ExitAtOnce;
}

}  // namespace orvo
