#include "orvomaster/acquisition/logger_readout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/min_max_tm.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/state.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/convert.h"
#include "tests/peers/faults.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;
using Slots = std::vector<int>;
using testing::kFirstRecordTm;

bool HasLine(const std::vector<std::string>& lines, const std::string& part) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(part) != std::string::npos; });
}


Slots Range(int first, int last) {
  Slots positions;
  for (int s = first; s <= last; ++s) positions.push_back(s);
  return positions;
}

Slots operator+(Slots a, const Slots& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string Progress(const std::string& key) {
  return platform::ini::ReadIniString("DatenHolen", key, DatenPath + "T12\\T12.cfg");
}

Rows MinMaxRows() {
  return RawRows(rohdaten, "SELECT Tabelle, DateiNr, MaxTm, HS_SatzNr FROM MinMaxTm");
}

std::string Tm(int64_t k) { return std::to_string(kFirstRecordTm + 900 * k); }

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class LoggerReadoutTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetAcquisitionState(); }
};

TEST_F(LoggerReadoutTest, FirstRunStoresTheMemoryThenOnlyWhatWasAddedThenNothing) {
  testing::LoggerReadoutBasis b(24);
  b.Records(11);
  ASSERT_EQ(b.Run(), 11);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 10));
  EXPECT_EQ(b.Requests(), Range(1, 11));  // nothing stored yet: the whole memory, once
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(10) + "|11"});
  EXPECT_EQ(Progress("PeakLastReadPosASCII"), "11");
  EXPECT_EQ(Progress("PeakLastReadTmASCII"), Tm(10));
  EXPECT_EQ(Progress("PeakLastReadDatumUhrzeitASCII"), "Mo  01.07.2024  13:30:00");
  EXPECT_EQ(ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(1), "ErfassungBis"),
            "01.07.2024 13:30:00");
  EXPECT_EQ(b.clock_flag, -7);  // a clock that is not lost is left to the caller
  EXPECT_TRUE(HasLine(b.lines.lines, "Starte lesen T12 von Pos 1"));
  EXPECT_TRUE(HasLine(b.lines.lines, "Gelesen T12 bis Pos 12"));
  const std::string day_file = FileText(DatenPath + "T12/T12_0_240701.txt");
  EXPECT_EQ(std::count(day_file.begin(), day_file.end(), '\n'), 11);
  EXPECT_EQ(day_file.rfind("T12;1;01.07.2024 11:00:00;" + Tm(0) + ";1000;2000;", 0), 0u)
      << day_file;

  // Five records more: the last stored one is checked, then only the new ones are read.
  b.Records(16);
  ASSERT_EQ(b.Run(), 5);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 15));
  EXPECT_EQ(b.Requests(), Range(11, 16));
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(15) + "|16"});
  EXPECT_EQ(Progress("PeakLastReadPosASCII"), "16");

  // Nothing new: no request, nothing written.
  ASSERT_EQ(b.Run(), 0);
  EXPECT_EQ(b.Requests(), Slots{});
  EXPECT_TRUE(HasLine(b.lines.lines, "Keine Daten benötigt T12"));
  EXPECT_EQ(b.Rows().size(), 16u);
}

TEST_F(LoggerReadoutTest, TheRingWrapsAtItsLastPositionBothWays) {
  testing::LoggerReadoutBasis b(24);
  // 24 records fill the ring: the readout ends at its last position and does not go on at 1.
  b.Records(24);
  ASSERT_EQ(b.Run(), 24);
  EXPECT_EQ(b.Requests(), Range(1, 24));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 23));
  EXPECT_TRUE(HasLine(b.lines.lines, "Gelesen T12 bis Pos 1"));

  // Three records more overwrite positions 1 to 3: the next run goes on at 1.
  b.Records(27);
  ASSERT_EQ(b.Run(), 3);
  EXPECT_EQ(b.Requests(), Slots{24} + Range(1, 3));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 26));
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(26) + "|3"});
}

TEST_F(LoggerReadoutTest, ALinkDroppedMidRunLeavesNoGapAndNoDuplicate) {
  testing::LoggerReadoutBasis b(24);
  b.Records(12);
  ASSERT_EQ(b.Run(), 12);
  b.Records(20);
  // The check read and four records are answered, then the link drops for good.
  const int32_t result = b.Run(0, [&] {
    for (int k = 0; k < 5; ++k) b.logger->faults().Push(peers::Fault{});
    b.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kDrop));
  });
  EXPECT_EQ(result, 4);
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 15));
  EXPECT_TRUE(HasLine(b.lines.lines, "T12 Fehler lesen Pos 17"));
  // What was stored is booked, and nothing beyond it.
  EXPECT_EQ(MinMaxRows(), Rows{"T12|0|" + Tm(15) + "|16"});
  EXPECT_EQ(Progress("PeakLastReadPosASCII"), "16");

  b.logger->faults().SetAlways(peers::Fault{});
  ASSERT_EQ(b.Run(), 4);
  EXPECT_EQ(b.Requests(), Range(16, 20));
  EXPECT_EQ(b.Rows(), b.RecordRows(0, 19));
}

}  // namespace
}  // namespace orvo
