/*
 * Runs each start-up statement under SkipOnFault so that a fault is logged with the stage code and
 * the start-up carries on.
 */
#include "orvomaster/program/startup_steps.h"

#include <string>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/skip_on_fault.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

bool StartSchritte::operator()(const std::function<void()>& anweisung) {
  std::string fehler;
  if (SkipOnFault(anweisung, &fehler)) return true;
  LetzterFehler = fehler;
  LogSchreiben("Fehler load ADO_Master : rc= " + std::to_string(code) + "  > " + LetzterFehler);
  return false;
}

bool StartSchritte::Wenn(const std::function<bool()>& test) {
  // A faulting test leaves ergebnis at true, so the branch is entered.
  bool ergebnis = true;
  (*this)([&] { ergebnis = test(); });
  return ergebnis;
}

}  // namespace orvo
