#include "orvomaster/program/single_run.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/program/testing/logger_cycle_window.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// The single run on row 1 of the collector list, logger T12 on loopback behind it.
class SingleRunTest : public ::testing::Test, public testing::LoggerCycleWindow {
 protected:
  SingleRunTest() {
    Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
    f.AktTolvZeile = 1;
    timer2 = false;
    f.DatenholenAbbrechenClick = [this] { ++cancel_clicks; };
  }

  int cancel_clicks = 0;
};

TEST_F(SingleRunTest, ReadsTheSelectedCollectorUpToTheCycleLimitAndGivesTheFlagBack) {
  // Before any cycle the limit is 0: the whole memory.
  cmdASCIIDatenholen(d, f, z);
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_TRUE(Logged("Starte Connect T12"));
  EXPECT_TRUE(Logged("Starte Lumio_Alle_TabellenMaxTmEintragen T12"));
  EXPECT_TRUE(Logged("Fertig mit Datenholen T12"));
  EXPECT_EQ(label.Caption(), "Fertig");
  EXPECT_EQ(cancel_clicks, 1);
  // Timer2 was off: it stays off, and the busy flag is given back all the same.
  EXPECT_FALSE(timer2);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_FALSE(z.laeuft);

  // With the cycle's limit of 2 the readout stops early; Timer2 on is on again.
  b.Records(15);
  z.MaxDatensaetzeProLauf = 2;
  timer2 = true;
  cmdASCIIDatenholen(d, f, z);
  EXPECT_LT(testing::LoggerReadoutBasis::Rows().size(), 15u);
  EXPECT_GT(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_TRUE(timer2);
  EXPECT_EQ(Beschaeftigt, 0);
}

TEST_F(SingleRunTest, AFailedLinkEntersNothingAndSkipsThePortal) {
  ASSERT_EQ(ADO_SetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(1), "IP_Port",
                                platform::vb::Variant(1), platform::vb::Variant(false)),
            0);
  cmdASCIIDatenholen(d, f, z);
  EXPECT_TRUE(Logged("Starte Connect T12"));
  EXPECT_TRUE(Logged("Fertig mit Datenholen T12"));
  EXPECT_FALSE(Logged("Starte Lumio_Alle_TabellenMaxTmEintragen T12"));
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 0u);
  EXPECT_EQ(cancel_clicks, 1);
  EXPECT_EQ(Beschaeftigt, 0);
}

// The second half alone: raw rows read earlier become readings of meter 11 on input 1, the
// collector's row shows its last read time and position, and no link is opened.
TEST_F(SingleRunTest, EnteringAloneFillsTheMetersFromTheRawRowsWithoutARead) {
  b.basis.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (11, 'T12', 1)"});
  ASSERT_EQ(b.Run(), 5);
  const size_t requests = b.logger->DataHeard(9).size();
  Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
  collectors.SetTextMatrix(1, 8, "");
  collectors.SetTextMatrix(1, 9, "");
  Lumio_AlleDatensammerEintragen(d, f);

  double value = 0;
  int32_t tm = 0;
  ASSERT_EQ(RB6_LetztenWertLesen(11, value, tm, 0), 0);
  // In July the counter file's time is the raw time moved by the summer-time hour.
  EXPECT_EQ(tm, testing::kFirstRecordTm + 900 * 4 + 3600);
  int32_t last = static_cast<int32_t>(testing::kFirstRecordTm + 900 * 4);
  EXPECT_EQ(collectors.TextMatrix(1, 8), TmToText(last));
  EXPECT_EQ(collectors.TextMatrix(1, 9), "5");
  EXPECT_TRUE(Logged("Starte Lumio_Alle_TabellenMaxTmEintragen T12"));
  EXPECT_FALSE(Logged("Starte Connect T12"));
  EXPECT_EQ(b.logger->DataHeard(9).size(), requests);
  EXPECT_EQ(Beschaeftigt, 0);
}

}  // namespace
}  // namespace orvo
