#include "orvomaster/readings/raw_series.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using platform::vb::Variant;

class RawSeriesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    b_.record.Eing[1].lznr = 11;
    b_.record.Eing[1].Tarif = 1;
    b_.record.Eing[1].PeakLastReadZStand = 1000;
  }

  int32_t Read(int32_t start, int32_t input = 1, int32_t offset = 0) {
    return platform::vb::CLng(
        RB6_WerteAus_tbTolv(rohdaten, b_.record, input, offset, 0, b_.grid, Variant(start)));
  }
  std::vector<std::string> Column(int col) const {
    std::vector<std::string> texts;
    for (int32_t r = 0; r + 1 < b_.grid.Rows(); ++r) texts.push_back(b_.grid.TextMatrix(r, col));
    return texts;
  }

  ReadingsBasis b_;
};

// Pulses add up from the last stored reading; readings (the collector's flag, a firmware of 6
// or newer, node 1003, or a tariff whose Anl is 1) are taken as they are. The overflow mark
// neither appears nor advances the reading.
TEST_F(RawSeriesTest, ValuesBecomeRunningReadingsOrStayReadings) {
  b_.RawRow(1000, 1, "5");
  b_.RawRow(2000, 1, "2147483647");
  b_.RawRow(3000, 1, "7");
  struct Case {
    const char* name;
    bool absolute;
    const char* slave;
    const char* node;
    int anl;
    std::vector<std::string> readings;
  };
  for (const Case& c : {Case{"pulses", false, "", "0007", 0, {"1005", "1012"}},
                        Case{"flag", true, "", "0007", 0, {"5", "7"}},
                        Case{"firmware 6", false, "6", "0007", 0, {"5", "7"}},
                        Case{"node 1003", false, "", "1003", 0, {"5", "7"}},
                        Case{"Anl 1", false, "", "0007", 1, {"5", "7"}}}) {
    SCOPED_TRACE(c.name);
    b_.record.ZStandAbsolut = c.absolute;
    b_.record.SlaveVersion = c.slave;
    b_.record.KNOTENADR = c.node;
    b_.Basis({"DELETE FROM Ta",
              "INSERT INTO Ta (Ta_Nr, Anl) VALUES (1, " + std::to_string(c.anl) + ")"});
    ASSERT_EQ(Read(500), 2);
    EXPECT_EQ(Column(1), c.readings);
    EXPECT_EQ(b_.grid.Rows(), 3);
  }
}

// MEZ 0 and 2 rows are standard time and show the summer hour; other rows show their Tm.
// A start in summer reads from one hour earlier.
TEST_F(RawSeriesTest, LocalTimesAndTheSummerStart) {
  const int32_t noon = ReadingsBasis::At("15.07.2026 12:00:00");
  b_.RawRow(noon, 2, "1");
  b_.RawRow(noon + 60, 1, "1");
  b_.RawRow(noon + 120, 0, "1");
  ASSERT_EQ(Read(noon - 1), 3);
  EXPECT_EQ(Column(0), (std::vector<std::string>{"15.07.2026 13:00:00", "15.07.2026 12:01:00",
                                                 "15.07.2026 13:02:00"}));
  // Starting at 12:30 summer time still reads the 12:00 row (11:30 standard time).
  EXPECT_EQ(Read(noon + 1800), 3);
  const int32_t january = ReadingsBasis::At("15.01.2026 12:00:00");
  b_.RawRow(january, 2, "1");
  EXPECT_EQ(Read(january - 1), 4);
  EXPECT_EQ(Read(january), 3);
}

// Interface 3: the reading less two per second since the previous row; a row with the same
// time gives 0, and the first row is never changed.
TEST_F(RawSeriesTest, InterfaceThreeTakesIntervalValues) {
  b_.record.Eing[1].SchnittstellenNr = 3;
  b_.record.ZStandAbsolut = true;
  b_.RawRow(10000, 1, "5000");
  b_.RawRow(10600, 1, "5000");
  b_.RawRow(11200, 1, "1000");
  b_.RawRow(11200, 1, "700");
  ASSERT_EQ(Read(1), 4);
  EXPECT_EQ(Column(1), (std::vector<std::string>{"5000", "3800", "1000", "0"}));
}

// Nothing to read leaves the grid as it was: no meter, no newer row, another memory file.
TEST_F(RawSeriesTest, NothingToReadLeavesTheGrid) {
  b_.grid.SetRows(5);
  b_.grid.SetCols(2);
  b_.grid.SetTextMatrix(0, 0, "vorher");
  b_.RawRow(1000, 1, "5", "Null", "Null", 6);
  EXPECT_EQ(Read(0, 2), -1);  // input 2 has no meter
  EXPECT_EQ(Read(500), -1);   // the row lies in memory file 6
  b_.RawRow(1000, 1, "5");
  EXPECT_EQ(Read(1000), -1);  // not newer than the start
  EXPECT_EQ(b_.grid.TextMatrix(0, 0), "vorher");
  EXPECT_EQ(b_.grid.Rows(), 5);
  // An input number beyond the record is an error before any row is counted.
  EXPECT_EQ(Read(500, 151), -1);
  EXPECT_NE(b_.LogText().find("Fehler in RB6_WerteAus_tbTolv : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
