/*
 * Tests Quelm_ProtokollAnzeigen on a two-column grid with one fixed header row and a fixed clock.
 * It checks the row order, the date column, the logging switch and the cut back to 300 rows once
 * the grid passes 500.
 */
#include "orvomaster/devices/protocol_grid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

class ProtocolGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Fixes Now at 04.12.2024 09:30:05 so the date column can be compared as text.
    vb::SetClockForTesting([] {
      return vb::VbDate{vb::DateSerial(2024, 12, 4).serial + vb::TimeSerial(9, 30, 5).serial};
    });
    // Only the header row exists at first, so both inserts land at row 1 and the grid then has 3
    // rows.
    grid_.SetCols(2);
    grid_.SetRows(1);
    grid_.SetFixedRows(1);
    grid_.SetColWidth(0, 2400);
    grid_.SetColWidth(1, 4000);
    grid_.resize(420, 160);
    collector_.MsgSend = "y0012G1;;x";
    collector_.MsgRead = "y0012;1;2;099x";
  }
  void TearDown() override {
    vb::ResetClock();
    ResetFoundationState();
  }
  platform::ui::FlexGrid grid_;
  TolvTyp collector_;
};

TEST_F(ProtocolGridTest, TheAnswerStandsAboveItsRequest) {
  testing::CaughtLogLines log;
  Quelm_ProtokollAnzeigen(grid_, collector_, 500, false);
  EXPECT_TRUE(log.lines().empty());
  ASSERT_EQ(grid_.Rows(), 3);
  EXPECT_EQ(grid_.TextMatrix(1, 0), "04.12.2024 09:30:05");
  EXPECT_EQ(grid_.TextMatrix(1, 1), "R y0012;1;2;099x");
  EXPECT_EQ(grid_.TextMatrix(2, 1), "S y0012G1;;x");
  platform::ui::testing::SaveSnapshot(grid_, "protocol_grid");

  // Nothing was logged on the first call. With log set, the request and then the answer are
  // logged, in that order.
  Quelm_ProtokollAnzeigen(grid_, collector_, 500, true);
  EXPECT_EQ(log.lines(), (std::vector<std::string>{"y0012G1;;x", "y0012;1;2;099x"}));
}

TEST_F(ProtocolGridTest, AGridPastTheLimitFallsBackTo300Rows) {
  struct Case {
    int32_t rows_before;
    int32_t rows_after;
  };
  // Starting from 498 rows, the grid reaches 500 and is not cut. Starting from 499 rows, it
  // reaches 501 and drops to 300.
  for (const Case& c : {Case{498, 500}, Case{499, 300}}) {
    grid_.SetRows(c.rows_before);
    // The marker at row 1 must move down by the two new rows to row 3. This shows that the cut
    // removes rows at the bottom, not the newest ones.
    grid_.SetTextMatrix(1, 1, "newest before");
    Quelm_ProtokollAnzeigen(grid_, collector_, 500, false);
    EXPECT_EQ(grid_.Rows(), c.rows_after) << c.rows_before;
    EXPECT_EQ(grid_.TextMatrix(3, 1), "newest before") << c.rows_before;
  }
}

}  // namespace
}  // namespace orvo
