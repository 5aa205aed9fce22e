/*
 * Keeps the installed way of showing the settings form, chooses between showing it and exiting by
 * whether dialogs reach an operator, and ends a failed start by logging, writing to standard
 * error, closing all databases and ending the process.
 */
#include "orvomaster/database/failed_start.h"

#include <exception>
#include <iostream>
#include <utility>

#include "orvomaster/database/system_connections.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/program_end.h"
#include "platform/ui/unattended.h"

namespace orvo {
namespace {

// A function-local static, built on first use and shared by the setter and EinstellungenZeigen.
std::function<void()>& ShowSettings() {
  static std::function<void()> show;
  return show;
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
  // An exception from the form is swallowed, so the caller still goes on to end the program.
  try {
    ShowSettings()();
  } catch (const std::exception&) {
  }
}

void EndAfterFailedStart(const std::string& reason) {
  LogSchreiben("Programmende: " + reason);
  std::cerr << "OrvoMaster beendet: " << reason << "\n";
  // Databases are closed before EndProcess, which returns only when a test has replaced it.
  CloseAlleDB();
  EndProcess(kExitStatusDatenbankFehler);
}

}  // namespace orvo
