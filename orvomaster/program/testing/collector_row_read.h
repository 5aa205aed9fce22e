#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/program/fetch_output.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/error.h"
#include "platform/vb/variant.h"

// For tests of a read of one collector row: a Tolv logger on loopback (five records) as
// collector row 1 of a collector grid of 11 columns, with the log grid, label and mail text
// the read reports to. The selected collector is reset when the test ends.
namespace orvo::testing {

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

  LoggerReadoutBasis b;
  platform::ui::FlexGrid collectors;
  platform::ui::FlexGrid log;
  PlainStatusLabel label;
  std::string mail;
  Datenholen d{collectors, log, label, mail, b.tcp, b.comm, {}};
};

// A status label that fails, as a run-time error would, when it is given `fail_on`.
class FailingLabel : public PlainStatusLabel {
 public:
  void SetCaption(std::string_view caption) override {
    if (caption == fail_on) throw platform::vb::VbError(5);
    PlainStatusLabel::SetCaption(caption);
  }
  std::string fail_on;
};

}  // namespace orvo::testing
