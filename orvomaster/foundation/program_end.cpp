#include "orvomaster/foundation/program_end.h"

#include <QtCore/QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string>
#include <utility>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/window_services.h"
#include "platform/fs/file_system.h"

namespace orvo {
namespace {

std::function<void()>& CloseAll() {
  static std::function<void()> close_all;
  return close_all;
}

void ExitAtOnce(int status) {
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(status);
}

std::function<void(int)>& ProcessExit() {
  static std::function<void(int)> process_exit = ExitAtOnce;
  return process_exit;
}

// Runs one step of the program end; a step that fails does not stop the end.
void Step(const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

}  // namespace

void SetCloseAlleDB(std::function<void()> closeAlleDB) { CloseAll() = std::move(closeAlleDB); }

void EndProcess(int status) { ProcessExit()(status); }

void SetProcessExit(std::function<void(int status)> processExit) {
  ProcessExit() = processExit ? std::move(processExit) : ExitAtOnce;
}

void ProgrammBeenden(int status) {
  // A form whose unload ends the program itself calls in again while the forms are unloaded:
  // that call returns, so the first caller's status is the one the process ends with.
  static bool laeuft = false;
  if (laeuft) return;
  laeuft = true;
  struct Zuruecksetzen {
    ~Zuruecksetzen() { laeuft = false; }
  } zuruecksetzen;
  Step([] {
    if (CloseAll()) CloseAll()();
  });
  Step([] { LogSchreiben("Unload Forms"); });
  Step([] { AlleFormsEntladen(); });
  std::string name;
  Step([&name] { name = platform::fs::AppExeName(); });
  Step([&name] { LogSchreiben("ExitProcess " + name); });
  Step([status] { ProcessExit()(status); });
  Step([&name] { LogSchreiben("End " + name); });
  if (QCoreApplication::instance() != nullptr) QCoreApplication::exit(status);
}

}  // namespace orvo
