#include "orvomaster/program/fetch_cycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

// The cycle over the collector list of a basis with logger T12 on loopback, the window's part
// played by plain values that record what the cycle did to them.
class FetchCycleTest : public ::testing::Test {
 protected:
  FetchCycleTest() : b(24) {
    b.Records(5);
    Kesk_ListeLadenInFlexgrid(adobasis, collectors, "T", "");
    collectors.SetRow(1);
    log.SetCols(2);
    log.SetRows(1);
    log.SetFixedRows(1);
    f.Titel = "OrvoMaster";
    f.Timer2Aktiv = [this] { return timer2; };
    f.Timer2Setzen = [this](bool on) { timer2 = on; };
    f.TastenLaufend = [this](bool running) { buttons.push_back(running); };
    f.ZaehlerdateienInTabelle = [this] { ++transfers; };
  }
  ~FetchCycleTest() override { MandantNr = mandant_; }

  bool Logged(const std::string& text) const {
    for (int32_t row = 1; row < log.Rows(); ++row) {
      if (log.TextMatrix(row, 1) == text) return true;
    }
    return false;
  }

  testing::LoggerReadoutBasis b;
  platform::ui::FlexGrid collectors;
  platform::ui::FlexGrid log;
  PlainStatusLabel label;
  ZyklusFelder z;
  Datenholen d{collectors, log, label, z.txtMasterMail, b.tcp, b.comm, {}};
  ZyklusFenster f;
  bool timer2 = true;
  std::vector<bool> buttons;
  int transfers = 0;

 private:
  std::string mandant_ = MandantNr;
};

TEST_F(FetchCycleTest, ReadsTheListThenComputesTheVirtualMetersAndGivesEverythingBack) {
  f.Durchlaeufe = "";
  f.MaxDatensaetze = "7";
  f.ImportZStand = true;
  collectors.SetCols(11);
  collectors.SetTextMatrix(1, 10, "OK");  // a mark of the last cycle is emptied first
  cmdASCIIDatenholenAlle(d, f, z);

  EXPECT_EQ(collectors.TextMatrix(1, 10), "Ok");
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(z.MaxDatensaetzeProLauf, 7);
  EXPECT_EQ(buttons, (std::vector<bool>{true, false}));
  EXPECT_TRUE(timer2);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_FALSE(z.laeuft);
  EXPECT_EQ(label.Caption(), "Fertig");
  EXPECT_NE(z.txtMasterMail.find("\tOrvoMaster R=0  " + MandantNr + " Starte Datenholen alle\r"),
            std::string::npos)
      << z.txtMasterMail;
  EXPECT_NE(z.txtMasterMail.find("Starte Datenholen für T12"), std::string::npos);
  EXPECT_NE(z.txtMasterMail.find("\tDatenholen beendet \r"), std::string::npos);
  EXPECT_EQ(z.txtMasterMailFehler, "");
  EXPECT_TRUE(Logged("Starte Datenholen alle"));
  EXPECT_TRUE(Logged("Datenholen alle beendet"));
  EXPECT_TRUE(Logged("Fertig VBZ berechnen"));
  EXPECT_TRUE(Logged("Eintrag in Tabelle Zählerstände starten."));
  EXPECT_EQ(transfers, 1);

  // A cancelled cycle's mark skips the virtual meters; Timer2 off stays off.
  timer2 = false;
  f.ImportZStand = false;
  collectors.SetRow(1);
  f.TastenLaufend = [this](bool running) {
    if (running) z.VBZNichtberechnen = -1;  // as the cancel buttons set it during the walk
  };
  cmdASCIIDatenholenAlle(d, f, z);
  EXPECT_TRUE(Logged("VBZ NICHT berechnen"));
  EXPECT_FALSE(timer2);
  EXPECT_EQ(transfers, 1);
}

TEST_F(FetchCycleTest, OnTheSwitchSundayMorningTheFollowUpWorkIsSkipped) {
  MandantNr = "8210";
  rohdaten.Execute(
      "INSERT INTO MinMaxTm (Tabelle, DateiNr, MaxTm, HS_SatzNr) VALUES ('X1', 0, 1, 1)");
  // 03:30 on the last Sunday of October 2024.
  testing::SetRunningClock(platform::vb::CDate(platform::vb::Variant("27.10.2024 03:30:00")));
  f.ImportZStand = true;
  cmdASCIIDatenholenAlle(d, f, z);
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tabelle FROM MinMaxTm WHERE Tabelle = 'X1'").size(), 0u);
  EXPECT_TRUE(Logged("Starte VBZ berechnen"));
  EXPECT_FALSE(Logged("Fertig VBZ berechnen"));
  EXPECT_TRUE(
      Logged("Eintrag in Tabelle Zählerstände starten."
             "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit"));
  EXPECT_EQ(transfers, 0);
  EXPECT_EQ(Beschaeftigt, 0);
}

}  // namespace
}  // namespace orvo
