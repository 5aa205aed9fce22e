#include "orvomaster/portal/counter_file_transfer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/portal/testing/counter_file_fixtures.h"
#include "orvomaster/portal/testing/portal_feed_basis.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;
using testing::WriteP15;
using testing::WriteRb6;

// A quarter-hour bound of file time (standard time); the portal stores kT - 3600.
constexpr int32_t kT = 1700000100;

class CounterFileTransferTest : public ::testing::Test {
 protected:
  // The readings of meter 77 as "tm - kT|index|value in thousandths".
  static Rows Readings() {
    return RawRows(adoExport, "SELECT tm - " + std::to_string(kT) +
                                  ", index_id, CAST(round(value * 1000) AS INTEGER) FROM "
                                  "lumio_meter_readings_005 WHERE meter_id = 77 ORDER BY tm, "
                                  "index_id");
  }
  static std::string At(int32_t offset, int milli) {
    return std::to_string(offset) + "|1|" + std::to_string(milli);
  }
  int32_t Rb6(bool neu = false) {
    return RB6_In_LumioUebertragen(adoExport, "005", rb6_, 77, 1, label_, 3600, neu);
  }
  int32_t P15(bool neu = false, double start = 0) {
    return MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen(adoExport, "005", p15_, 77, 1, label_,
                                                          3600, neu, start);
  }

  PortalFeedBasis b_;
  PlainStatusLabel label_;
  std::string rb6_ = b_ / "DB005/000077.orvo";
  std::string p15_ = b_ / "DB005/00000077.15p";
};

// Every record after the portal's last time goes over, an hour earlier; a record not later
// than the one before is left out, also as the file's last record, and the rows before it
// still arrive; a second run adds nothing; more records carry on; the new import deletes the
// meter's readings of every index and loads the file again. Values keep their fraction with a
// decimal point.
TEST_F(CounterFileTransferTest, Rb6RecordsAfterThePortalsLastTime) {
  WriteRb6(rb6_,
           {{kT, 1234.5}, {kT + 900, 1240}, {kT + 900, 1}, {kT + 1800, 1250}, {kT + 1700, 2}});
  EXPECT_EQ(Rb6(), 3) << LetzterFehler;
  const Rows first{At(-3600, 1234500), At(-2700, 1240000), At(-1800, 1250000)};
  EXPECT_EQ(Readings(), first);
  EXPECT_EQ(Rb6(), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), first);

  WriteRb6(rb6_, {{kT, 1234.5}, {kT + 900, 1240}, {kT + 1800, 1250}, {kT + 2700, 1260.25}});
  EXPECT_EQ(Rb6(), 1) << LetzterFehler;
  EXPECT_EQ(Readings().back(), At(-900, 1260250));

  PortalFeedBasis::Portal({"INSERT INTO lumio_meter_readings_005 VALUES (77, 2, 5, 9)",
                           "INSERT INTO lumio_meter_readings_005 VALUES (77, 1, 0, 9)"});
  EXPECT_EQ(Rb6(true), 4) << LetzterFehler;
  EXPECT_EQ(Readings(),
            (Rows{At(-3600, 1234500), At(-2700, 1240000), At(-1800, 1250000), At(-900, 1260250)}));
}

// A batch that meets a reading stored already goes again row by row: that row is left out and
// counted as not stored; a refusal of another kind ends the transfer with -9. Files that
// cannot be read, and ones with too few records, are named by their results.
TEST_F(CounterFileTransferTest, Rb6RefusalsAndUnreadableFiles) {
  PortalFeedBasis::Portal(
      {"CREATE UNIQUE INDEX one_time ON lumio_meter_readings_005 (meter_id, tm)",
       "INSERT INTO lumio_meter_readings_005 VALUES (77, 2, " + std::to_string(kT - 2700) +
           ", 5)"});
  WriteRb6(rb6_, {{kT, 1}, {kT + 900, 2}, {kT + 1800, 3}});
  EXPECT_EQ(Rb6(), 2) << LetzterFehler;
  EXPECT_EQ(Readings(), (Rows{At(-3600, 1000), "-2700|2|5000", At(-1800, 3000)}));

  PortalFeedBasis::Portal(
      {"CREATE TRIGGER refuse BEFORE INSERT ON lumio_meter_readings_005 BEGIN "
       "SELECT RAISE(ABORT, 'refused'); END"});
  WriteRb6(rb6_, {{kT, 1}, {kT + 900, 2}, {kT + 1800, 3}, {kT + 2700, 4}});
  EXPECT_EQ(Rb6(), -9);
  EXPECT_NE(LetzterFehler.find("refused"), std::string::npos) << LetzterFehler;

  EXPECT_EQ(
      RB6_In_LumioUebertragen(adoExport, "005", b_ / "DB005/none.orvo", 77, 1, label_, 3600, false),
      -1);
  EXPECT_NE(b_.Log().find("Fehler RB6_In_LumioUebertragen  "), std::string::npos);
  WriteRb6(rb6_, {});
  EXPECT_EQ(Rb6(), -3);
}

// A wrapped ring whose newest sample lies in slot 0: the walk runs from the oldest slot round
// to slot 0, which it does not read; the values add up to running totals from the start value.
// A second run adds nothing; once the newest sample moves on, the sample before it is written
// on top of the stored total.
TEST_F(CounterFileTransferTest, P15WrappedRingInRunningTotals) {
  std::vector<Slot15p> slots{{kT + 3600, 900, 99}};  // slot 0: the newest
  for (int32_t j = 1; j < 4; ++j) slots.push_back({kT + 900 * (j - 1), 900, 10 * j});
  WriteP15(p15_, 4, 0, 1, slots);
  EXPECT_EQ(P15(false, 1000), 0) << LetzterFehler;
  const Rows first{At(-3600, 1010000), At(-2700, 1030000), At(-1800, 1060000)};
  EXPECT_EQ(Readings(), first);
  EXPECT_EQ(P15(false, 1000), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), first);

  slots[1] = {kT + 4500, 900, 7};  // the oldest slot takes the newest sample
  WriteP15(p15_, 4, 1, 2, slots);
  EXPECT_EQ(P15(false, 1000), 0) << LetzterFehler;
  Rows more = first;
  more.push_back(At(0, 1159000));
  EXPECT_EQ(Readings(), more);
}

// The walk's bounds and the samples it passes over: word 3 equal to word 1 starts at slot 0;
// a sample with Tm 100000 or less is counted but neither added nor written; one more than
// 100 s ahead of the clock waits; totals past 1E10 restart from the remainder. Headers that
// describe no ring in the file give -2, a refused row -9.
TEST_F(CounterFileTransferTest, P15BoundsAndSkippedSamples) {
  const int32_t future = GetTmUTCJetzt() + 3600 + 200;
  // Slot 4 lies past the ring: the header reader finds the oldest time there.
  WriteP15(
      p15_, 4, 3, 4,
      {{kT, 900, 5}, {100000, 900, 1000}, {kT + 1800, 900, 7}, {kT + 2700, 900, 1}, {kT, 900, 0}});
  EXPECT_EQ(P15(false, 9999999990.0), 0) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport, "SELECT tm - " + std::to_string(kT) +
                                   ", CAST(value AS INTEGER) FROM lumio_meter_readings_005"),
            (Rows{"-3600|9999999995", "-1800|2"}));

  PortalFeedBasis::Portal({"DELETE FROM lumio_meter_readings_005"});
  WriteP15(p15_, 3, 2, 0, {{kT, 900, 5}, {future, 900, 7}, {kT + 9000, 900, 1}});
  EXPECT_EQ(P15(), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), Rows{At(-3600, 5000)});

  // A sample takes whole words: a header naming 14 bytes a sample has them 3 words apart.
  PortalFeedBasis::Portal({"DELETE FROM lumio_meter_readings_005"});
  WriteP15(p15_, 3, 2, 0, {{kT, 900, 5}, {kT + 900, 900, 7}, {0, 0, 0}}, 14);
  EXPECT_EQ(P15(), 0) << LetzterFehler;
  EXPECT_EQ(Readings(), (Rows{At(-3600, 5000), At(-2700, 12000)}));

  struct Case {
    const char* what;
    int32_t anz, pos_neu, back;
    size_t slots;
  };
  for (const Case& c : std::vector<Case>{{"word 2 past word 1", 4, 9, 0, 4},
                                         {"no slot", 0, 0, 0, 2},
                                         {"ring past the file", 40, 1, 0, 4}}) {
    SCOPED_TRACE(c.what);
    WriteP15(p15_, c.anz, c.pos_neu, c.back, std::vector<Slot15p>(c.slots, {kT, 900, 1}));
    EXPECT_EQ(P15(), -2);
  }
  EXPECT_EQ(MBus_RB_DateiIn_Lumio_MeterReadingsUebertragen(adoExport, "005", "DB005/none.15p", 77,
                                                           1, label_, 3600, false, 0),
            -2);

  PortalFeedBasis::Portal(
      {"CREATE TRIGGER refuse BEFORE INSERT ON lumio_meter_readings_005 BEGIN "
       "SELECT RAISE(ABORT, 'refused'); END"});
  WriteP15(p15_, 3, 2, 0, {{kT + 900, 900, 5}, {kT + 1800, 900, 7}, {kT + 2700, 900, 1}});
  EXPECT_EQ(P15(), -9);
}

}  // namespace
}  // namespace orvo
