#include "orvomaster/program/testing/fetch_cycle_peers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/program/fetch_cycle.h"
#include "orvomaster/program/testing/log_texts.h"

namespace orvo {
namespace {

using testing::Count;

using platform::net::Winsock;

// One fetch cycle of two passes with clock setting over the collector list of the peers'
// basis: T12, S20, T13 (refusing), T14 ("GESCHLOSSEN") and Z0007.
TEST(FetchCycleOverPeers, ReadsEachKindMarksTheRowsSetsTheClocksAndClosesEveryLink) {
  testing::FetchCyclePeers p;
  p.Load();
  ZyklusFelder& z = p.z;
  platform::ui::FlexGrid& log = p.log;

  cmdASCIIDatenholenAlle(p.d, p.f, z);

  EXPECT_EQ(p.Marks(), (std::vector<std::string>{"S20=Ok", "T12=Ok", "T13=", "T14=OK", "Z0007=Ok"}))
      << z.txtMasterMail;
  EXPECT_EQ(Count(z.txtMasterMail, "Starte Datenholen für T13"), 2);
  EXPECT_EQ(Count(z.txtMasterMail, "Fehler Connect! T13"), 2);
  EXPECT_EQ(z.txtMasterMailFehler, "_Fehler festgestellt");
  bool virtual_meters = false;
  for (int32_t r = 1; r < log.Rows(); ++r) {
    virtual_meters = virtual_meters || log.TextMatrix(r, 1) == "Fertig VBZ berechnen";
  }
  EXPECT_TRUE(virtual_meters);
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(p.b.logger->DataHeard(6).size(), 1u);
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM FROM S20 WHERE DateiNr = 0").size(), 5u);
  EXPECT_GT(p.kesk->ClockSet(), 0);
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM FROM Z0007").size(), 5u);
  // The station's clock command once with its B2, then its day set-up: B2, B5 and G7.
  const struct {
    const char* command;
    long times;
  } commands[] = {{"05", 1}, {"B2", 2}, {"B5", 1}, {"G7", 1}, {"B1", 0}};
  for (const auto& c : commands) {
    EXPECT_EQ(p.StationHeard(c.command), c.times)
        << c.command << " " << ::testing::PrintToString(p.station->RequestsHeard());
  }
  EXPECT_NE(p.b.tcp.State(), Winsock::sckConnected);
  for (int32_t nr : {1, 2, 5}) {
    EXPECT_FALSE(
        ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(nr), "SlaveVersion")
            .empty())
        << nr;
  }
  // The readings of the read collectors' meters in their counter files, up to the newest
  // record; in July the counter file's time is the raw time moved by the summer-time hour.
  for (int32_t lznr : {11, 21, 71}) {
    double value = 0;
    int32_t tm = 0;
    EXPECT_EQ(RB6_LetztenWertLesen(lznr, value, tm, 0), 0) << lznr;
    EXPECT_EQ(tm, testing::kFirstRecordTm + 900 * 4 + 3600) << lznr;
  }
}

}  // namespace
}  // namespace orvo
