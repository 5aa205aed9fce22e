#pragma once

#include <cstdint>
#include <functional>

// The error handling of the start-up: every statement or called operation runs under its own
// guard. A fault keeps its text in LetzterFehler, writes the line
// "Fehler load ADO_Master : rc= " & the step code & "  > " & LetzterFehler to the daily log, and
// the start-up goes on with the next statement. A branch whose test fails is entered, as the
// start-up's resume-next handler entered it.
namespace orvo {

class StartSchritte {
 public:
  // The code of the stage the start-up is in (-1 ... -19); part of every error line.
  int32_t code = 0;

  // Runs `anweisung`; false after a fault (logged).
  bool operator()(const std::function<void()>& anweisung);

  // The test of a branch: its value, or true when the test itself faults (logged).
  bool Wenn(const std::function<bool()>& test);
};

}  // namespace orvo
