#pragma once

#include <string>

#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/program/fetch_cycle.h"
#include "orvomaster/program/fetch_output.h"
#include "platform/ui/flex_grid.h"

// For tests of the fetch runs: a basis with logger T12 on loopback (five records) and the main
// window's part played by plain values: the collector grid, the log grid (date and time,
// message), the status label, the cycle's fields and window hooks, and Timer2's state in
// `timer2`, which the hooks read and set. The test loads the collector list itself.
namespace orvo::testing {

class LoggerCycleWindow {
 public:
  LoggerCycleWindow() : b(24) {
    b.Records(5);
    log.SetCols(2);
    log.SetRows(1);
    log.SetFixedRows(1);
    f.Timer2Aktiv = [this] { return timer2; };
    f.Timer2Setzen = [this](bool on) { timer2 = on; };
  }

  // Whether a line of the log grid is `text`.
  bool Logged(const std::string& text) const {
    for (int32_t row = 1; row < log.Rows(); ++row) {
      if (log.TextMatrix(row, 1) == text) return true;
    }
    return false;
  }

  LoggerReadoutBasis b;
  platform::ui::FlexGrid collectors;
  platform::ui::FlexGrid log;
  PlainStatusLabel label;
  ZyklusFelder z;
  Datenholen d{collectors, log, label, z.txtMasterMail, b.tcp, b.comm, {}};
  ZyklusFenster f;
  bool timer2 = true;
};

}  // namespace orvo::testing
