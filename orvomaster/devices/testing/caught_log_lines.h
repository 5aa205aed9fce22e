#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"

namespace orvo::testing {

// Catches the daily-log lines written while it lives: the Mandant becomes "1450", whose lines
// go to the log-table writer, and the writer installed here keeps them. The caller resets the
// foundation state afterwards.
class CaughtLogLines {
 public:
  CaughtLogLines() {
    MandantNr = "1450";
    SetLogTabellenSchreiber([this](std::string_view text) {
      lines_.emplace_back(text);
      return true;
    });
  }
  ~CaughtLogLines() { SetLogTabellenSchreiber(nullptr); }
  CaughtLogLines(const CaughtLogLines&) = delete;
  CaughtLogLines& operator=(const CaughtLogLines&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace orvo::testing
