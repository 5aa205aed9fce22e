// The station readout with the raw data on the private MariaDB server (engine 5).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/station_readout.h"
#include "orvomaster/acquisition/testing/inserted_station_cases.h"
#include "orvomaster/acquisition/testing/raw_data_mariadb.h"
#include "orvomaster/acquisition/testing/station_readout_basis.h"
#include "orvomaster/devices/state.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

class StationReadoutMariaDbTest : public RawDataMariaDbTest {
 protected:
  void SetUp() override {
    RawDataMariaDbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    b_ = std::make_unique<testing::StationReadoutBasis>(/*mysql=*/true);
    ASSERT_TRUE(b_->peer.connected());
  }
  void TearDown() override {
    b_.reset();
    ResetDevicesState();
    RawDataMariaDbTest::TearDown();
  }

  std::unique_ptr<testing::StationReadoutBasis> b_;
};

TEST_F(StationReadoutMariaDbTest, ReadsBothFilesThenOnlyTheNewRecords) {
  b_->Fill(4, 30, 12);
  b_->Fill(3, 20, 5);
  ASSERT_EQ(b_->ReadInfo(), 2);
  ASSERT_EQ(b_->Readout(), 0);
  b_->Add(4, 25);  // the ring of 30 turns over
  ASSERT_EQ(b_->ReadInfo(), 2);
  ASSERT_EQ(b_->Readout(), 0);
  const Rows rows = b_->Rows(0);
  ASSERT_EQ(rows.size(), 37u);
  EXPECT_EQ(Rows(rows.end() - 30, rows.end()), b_->RingRows(0, 4));
  EXPECT_EQ(b_->Rows(2), b_->RingRows(2, 3));
  EXPECT_EQ(RawRows(rohdaten,
                    "SELECT DateiNr, HS_SatzNr FROM MinMaxTm WHERE Tabelle = 'Z0007' "
                    "ORDER BY DateiNr"),
            (Rows{"0|7", "2|5"}));
}

// Station Z2519, whose rows an INSERT of its own writes, with its raw table on the server: each
// row holds the values it holds on the embedded engine.
class StationReadoutMariaDbInsertedRows
    : public RawDataMariaDbTest,
      public ::testing::WithParamInterface<testing::InsertedValuesCase> {
 protected:
  void TearDown() override {
    ResetDevicesState();
    RawDataMariaDbTest::TearDown();
  }
};

TEST_P(StationReadoutMariaDbInsertedRows, RowsHoldTheValuesOfTheReply) {
  const testing::InsertedValuesCase& c = GetParam();
  testing::InsertedStation s(c, /*mysql=*/true);
  ASSERT_TRUE(s.Prepare());
  EXPECT_EQ(s.b.Readout(), 0) << LetzterFehler;
  EXPECT_EQ(s.Stored(), s.Expected());
  EXPECT_EQ(s.Lines(), s.ExpectedLines());
}

INSTANTIATE_TEST_SUITE_P(Cases, StationReadoutMariaDbInsertedRows,
                         ::testing::ValuesIn(testing::InsertedValuesCases()),
                         [](const ::testing::TestParamInfo<testing::InsertedValuesCase>& info) {
                           return testing::InsertedValuesName(info.param);
                         });

}  // namespace
}  // namespace orvo
