/*
 * Tests the version query and the memory re-read on three collectors loaded into a grid. The
 * fixture stores five records in the logger and sets ErfassungBis of all three collectors to one
 * 2020 time. It keeps that value in `before`, so a test can tell whether a run wrote it. The
 * status label and a two-column log grid gather the run's texts.
 */
#include "orvomaster/program/maintenance_runs.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/collector_read.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

// Three collectors from the list loader: T12 and T14 on the logger (node 12) on loopback, T13
// behind a port that refuses.
class MaintenanceRunsTest : public ::testing::Test {
 protected:
  MaintenanceRunsTest() : b(24) {
    b.Records(5);
    // T14 shares the logger's node and port with T12, while T13 is pointed at port 1, where
    // nothing listens, with short timeouts.
    b.basis.Basis({
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (2, 'T13', 13, 'TCP', '127.0.0.1', 8, 'Tolv', "
        "1, 1, 1)",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES (3, 'T14', 12, 'TCP', '127.0.0.1', 8, 'Tolv', " +
            std::to_string(b.port) + ", 1, 2)",
    });
    // Each write must return 0, or later comparisons with `before` would mean nothing.
    for (int32_t iernr : {1, 2, 3}) {
      EXPECT_EQ(ADO_SetTabellenFeld(
                    adobasis, "IER", "iernr", platform::vb::Variant(iernr), "ErfassungBis",
                    platform::vb::Variant(
                        platform::vb::CDate(platform::vb::Variant("01.02.2020 00:00:00"))),
                    platform::vb::Variant(false)),
                0);
    }
    before = ErfassungBis(1);
    EXPECT_NE(before.find("2020"), std::string::npos) << before;
    // The first test expects four grid rows from this: row 0 plus the three collectors in rows 1
    // to 3.
    Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
    // The log grid starts with only its fixed row, so the first logged line lands in row 1.
    log.SetCols(2);
    log.SetRows(1);
    log.SetFixedRows(1);
  }

  // Reads the back colour of column 1, where the version query colours a row.
  int32_t Colour(int32_t row) {
    collectors.SetRow(row);
    collectors.SetCol(1);
    return collectors.CellBackColor();
  }
  static std::string ErfassungBis(int32_t iernr) {
    return ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(iernr),
                               "ErfassungBis");
  }

  testing::LoggerReadoutBasis b;
  std::string before;  // ErfassungBis as the test set it
  platform::ui::FlexGrid collectors;
  platform::ui::FlexGrid log;
  PlainStatusLabel label;
  std::string mail;
  Datenholen d{collectors, log, label, mail, b.tcp, b.comm, {}};
};

TEST_F(MaintenanceRunsTest, TheVersionQueryColoursEachRowAndSetsNoClock) {
  ASSERT_EQ(collectors.Rows(), 4);
  std::vector<int32_t> selected;
  VersionAbfrage(d, [&](int32_t row) {
    selected.push_back(row);
    return row;
  });
  // The selector is called once for each collector row, in order.
  EXPECT_EQ(selected, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(Colour(1), 65280);
  // T13 on the refusing port fails (255), and both collectors on the logger succeed (65280).
  EXPECT_EQ(Colour(2), 255);
  EXPECT_EQ(Colour(3), 65280);
  EXPECT_EQ(b.logger->DataHeard(6).size(), 0u);
  EXPECT_FALSE(
      ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(1), "SlaveVersion")
          .empty());
  // Nothing stored yet: ErfassungBis keeps its value.
  EXPECT_EQ(ErfassungBis(1), before);
  // The query leaves no link connected afterwards.
  EXPECT_NE(b.tcp.State(), platform::net::Winsock::sckConnected);

  // After a readout the newest stored record's time is written; T13 keeps its value.
  int32_t limit = 0;
  // The readout stores records, so the second query has a newest time to write.
  ASSERT_EQ(Alle_Tolv_Datenholen(d, 1, 0, limit), 0);
  VersionAbfrage(d, [](int32_t row) { return row; });
  EXPECT_EQ(ErfassungBis(1), "01.07.2024 12:00:00");
  EXPECT_EQ(ErfassungBis(2), before);
}

TEST_F(MaintenanceRunsTest, TheMemoryRunTakesOneRowOrAllFromItAndStopsWhenCancelled) {
  int asked = 0;
  auto not_cancelled = [&] {
    ++asked;
    return false;
  };
  SpeicherAuslesenAlle(d, 0, false, not_cancelled);  // row 0 counts as row 1
  EXPECT_EQ(asked, 1);
  asked = 0;
  // From row 2 with `alle`, rows 2 and 3 are read, so the predicate is asked twice.
  SpeicherAuslesenAlle(d, 2, true, not_cancelled);
  EXPECT_EQ(asked, 2);
  // Cancelled while the first collector is read: the second is not read.
  asked = 0;
  // ++asked > 1 is false on the first ask and true on the second, so the run stops before row 2.
  SpeicherAuslesenAlle(d, 1, true, [&] { return ++asked > 1; });
  EXPECT_EQ(asked, 2);
  EXPECT_EQ(label.Caption(), "Speicher auslesen Alle abbgebrochen");
  EXPECT_EQ(log.TextMatrix(1, 1), "Speicher auslesen Alle abbgebrochen");
}

}  // namespace
}  // namespace orvo
