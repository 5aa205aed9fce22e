#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/fetch_output.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

// For tests of a read of one collector row: a Tolv logger on loopback (five records) as
// collector row 1 of a collector grid of 11 columns, with the log grid, label and mail text
// the read reports to. The selected collector is reset when the test ends.
namespace orvo::testing {

// A status label that fails, as a run-time error would, when it is given `fail_on`.
class FailingLabel : public PlainStatusLabel {
 public:
  void SetCaption(std::string_view caption) override {
    if (caption == fail_on) throw platform::vb::VbError(5);
    PlainStatusLabel::SetCaption(caption);
  }
  std::string fail_on;
};

class CollectorRowRead : public ::testing::Test {
 protected:
  CollectorRowRead() : b(24) {
    b.Records(5);
    TolvListe = {TolvTyp(), LoggerReadoutBasis::Load()};
    collectors.SetCols(11);
    collectors.SetRows(2);
    collectors.SetFixedRows(1);
    log.SetCols(2);  // date and time, message
    log.SetRows(1);
    log.SetFixedRows(1);
  }
  ~CollectorRowRead() override { AktTolv = TolvTyp(); }

  // Whether a log line holds `part`.
  bool Logged(const std::string& part) const {
    for (int32_t row = 1; row < log.Rows(); ++row) {
      if (log.TextMatrix(row, 1).find(part) != std::string::npos) return true;
    }
    return false;
  }
  bool Mailed(const std::string& part) const { return mail.find(part) != std::string::npos; }
  std::string Cell(int32_t col) const { return collectors.TextMatrix(1, col); }
  // Sets a field of the logger's IER row.
  void SetIer(const std::string& field, const platform::vb::Variant& value) {
    ASSERT_EQ(ADO_SetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(1), field, value,
                                  platform::vb::Variant(false)),
              0);
  }

  // Runs `read` (a read of row 1 reporting to the outputs it is given) with a status label
  // that raises a run-time error after the connect, once from a closed link and once from a
  // link found open: each gives -99 with the error number in LetzterFehler and no column of
  // the collector grid; the link stays open only where it was found open.
  void RunTimeErrorAfterTheConnect(const std::function<int32_t(Datenholen&)>& read) {
    FailingLabel failing;
    failing.fail_on = "T12 Lese Slaveinfo ";
    Datenholen broken{collectors, log, failing, mail, b.tcp, b.comm, {}};
    const struct {
      bool open_before;
      bool open_after;
    } cases[] = {{false, false}, {true, true}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.open_before);
      if (c.open_before) {
        ASSERT_EQ(ADO_Tolv_Connect(TolvListe[1], b.tcp, b.comm, label), platform::vb::Variant(0));
      }
      LetzterFehler.clear();
      EXPECT_EQ(read(broken), -99);
      EXPECT_EQ(b.tcp.State() == platform::net::Winsock::sckConnected, c.open_after);
      EXPECT_NE(LetzterFehler.find("   err=5"), std::string::npos) << LetzterFehler;
      EXPECT_EQ(Cell(10), "");
      EXPECT_EQ(Cell(8), "");
    }
    ADO_Tolv_Close(TolvListe[1], b.tcp, b.comm, label);
  }

  LoggerReadoutBasis b;
  platform::ui::FlexGrid collectors;
  platform::ui::FlexGrid log;
  PlainStatusLabel label;
  std::string mail;
  Datenholen d{collectors, log, label, mail, b.tcp, b.comm, {}};
};

}  // namespace orvo::testing
