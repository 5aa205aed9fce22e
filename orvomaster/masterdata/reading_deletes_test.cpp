/*
 * Tests the delete run against a seeded basis: meters 11, 12 and 13 each hold readings at Tm 100,
 * 200 and 300, and the job lists meters 11 and 12 plus a row with meter number 0. The tests check
 * which readings remain, which rows reach the callback and which log lines are appended. They also
 * cover the rollback when a statement fails and the refusals for a set busy flag and a closed
 * connection. Meter 13 is never listed, so its readings serve as a control.
 */
#include "orvomaster/masterdata/reading_deletes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// Meters 11, 12 and 13 with readings at Tm 100, 200 and 300 each in the basis's
// zaehlerstaende.
class ReadingDeletesTest : public ::testing::Test {
 protected:
  void SetUp() override { Seed(); }
  // Clears the global busy flag so that a test that set it, or one that failed mid-run, cannot
  // make the next test's run return -3.
  void TearDown() override { Beschaeftigt = 0; }

  // Wipes the whole table first so that it can be called again inside a loop of cases after an
  // earlier case has deleted readings.
  void Seed() {
    basis_.Basis({"DELETE FROM ZaehlerStaende"});
    for (int lznr : {11, 12, 13}) {
      for (int tm : {100, 200, 300}) {
        basis_.Basis({"INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (" +
                      std::to_string(lznr) + ", " + std::to_string(tm) + ", 1.5, 1)"});
      }
    }
  }

  // The Tm of meter `lznr`'s readings left, in ascending order.
  static std::vector<int> Left(int lznr) {
    platform::db::Recordset rs;
    rs.Open("SELECT Tm FROM ZaehlerStaende WHERE Lznr = " + std::to_string(lznr) + " ORDER BY Tm",
            adobasis);
    std::vector<int> tms;
    // Each Tm value goes through CLng, so the list compares as plain ints against the
    // expectations.
    for (; !rs.Eof(); rs.MoveNext()) tms.push_back(platform::vb::CLng(rs.Fields(0).Value()));
    return tms;
  }

  // The rows are {1, 11}, {2, 0} and {3, 12}; row 2 has no meter and must be skipped. datumText is
  // only copied into the log lines and is not compared with limit.
  static ZStandLoeschung Job(bool abTm, int32_t limit) {
    ZStandLoeschung job;
    job.abTm = abTm;
    job.grenzeTm = limit;
    job.knotenAdr = "0007";
    job.datumText = "01.01.1970 00:03:20";
    job.zeilen = {{1, 11}, {2, 0}, {3, 12}};
    return job;
  }

  MeterBasis basis_;
};

TEST_F(ReadingDeletesTest, DeletesTheListedMetersAndLogsOneLinePerMeter) {
  struct Case {
    bool abTm;
    int32_t limit;
    std::vector<int> left;  // of meters 11 and 12
    const char* log_tail;
  };
  // Limit 200 with "tm > ?" leaves 100 and 200, and limit 0 removes all three. Without abTm
  // everything goes as well, and the log tail lacks the "  ab" part.
  const Case cases[] = {
      // The reading at exactly the limit stays.
      {true, 200, {100, 200}, "  ab 01.01.1970 00:03:20 aus Tbl Zählerstände gelöscht. (in "},
      // A limit of 0 (a date before 1970) deletes every reading with a positive Tm.
      {true, 0, {}, "  ab 01.01.1970 00:03:20 aus Tbl Zählerstände gelöscht. (in "},
      {false, 0, {}, " aus Tbl Zählerstände gelöscht. (in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.abTm ? "ab " + std::to_string(c.limit) : "all");
    // Seeding again for each case restores what the previous case deleted.
    Seed();
    // Remembering the log's length lets the search look only at this case's lines.
    const size_t log_before = basis_.LogText().size();
    std::vector<int32_t> rows;
    double seconds = -1;
    ASSERT_EQ(ZaehlerstaendeLoeschen(
                  adobasis, Job(c.abTm, c.limit),
                  [&](int32_t row, const ZaehlerTyp&) {
                    rows.push_back(row);
                    // The flag must read 1 while the run is in progress, here from inside the
                    // callback.
                    EXPECT_EQ(Beschaeftigt, 1);
                  },
                  seconds),
              0);
    EXPECT_EQ(rows, (std::vector<int32_t>{1, 3}));  // the row without a meter is skipped
    EXPECT_GE(seconds, 0);
    EXPECT_EQ(Left(11), c.left);
    EXPECT_EQ(Left(12), c.left);
    EXPECT_EQ(Left(13), (std::vector<int>{100, 200, 300}));
    const std::string log = basis_.LogText().substr(log_before);
    EXPECT_NE(log.find(std::string("0007 E1(lznr=11)") + c.log_tail), std::string::npos) << log;
    EXPECT_NE(log.find(std::string("0007 E3(lznr=12)") + c.log_tail), std::string::npos) << log;
    // No line may mention row 2, the one without a meter.
    EXPECT_EQ(log.find("E2("), std::string::npos);
    EXPECT_EQ(Beschaeftigt, 0);
  }
}

TEST_F(ReadingDeletesTest, AFailingDeleteLeavesEveryReadingAndWritesNoLog) {
  const std::string log_before = basis_.LogText();
  double seconds = 0;
  // The table goes away before the second meter's delete, inside the run's transaction.
  const int16_t rc = ZaehlerstaendeLoeschen(
      adobasis, Job(false, 0),
      [&](int32_t row, const ZaehlerTyp&) {
        // The first delete (meter 11) has already run inside the transaction when the table is
        // dropped, so finding meter 11's readings intact afterwards shows the rollback undid it.
        if (row == 3) adobasis.Execute("DROP TABLE ZaehlerStaende");
      },
      seconds);
  EXPECT_EQ(rc, -2);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(Left(11), (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(Left(12), (std::vector<int>{100, 200, 300}));
  // The log is byte for byte unchanged because lines are only written after a commit.
  EXPECT_EQ(basis_.LogText(), log_before);
  EXPECT_EQ(Beschaeftigt, 0);
}

TEST_F(ReadingDeletesTest, RefusesWhileBusyOrWithoutConnection) {
  double seconds = 0;
  Beschaeftigt = 1;
  // The refusal happens before the callback is ever used, so nullptr is accepted; the flag stays 1
  // because no guard was built.
  EXPECT_EQ(ZaehlerstaendeLoeschen(adobasis, Job(false, 0), nullptr, seconds), -3);
  EXPECT_EQ(Beschaeftigt, 1);
  Beschaeftigt = 0;
  platform::db::Connection closed;
  // A default-constructed Connection is not open, so the run returns -1.
  EXPECT_EQ(ZaehlerstaendeLoeschen(closed, Job(false, 0), nullptr, seconds), -1);
  EXPECT_EQ(LetzterFehler, "Keine Verbindung zur Datenbank");
  // Neither refusal deleted anything from meter 11.
  EXPECT_EQ(Left(11), (std::vector<int>{100, 200, 300}));
}

}  // namespace
}  // namespace orvo
