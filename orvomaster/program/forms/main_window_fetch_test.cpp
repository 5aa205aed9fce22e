#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/testing/single_collector_window.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// The offscreen main window over logger T12 on loopback, its collector grid filled by the
// collector list loader and row 1 selected.
class MainWindowFetchTest : public ::testing::Test {
 protected:
  MainWindowFetchTest() : peer(24) {
    peer.Records(5);
    Kesk_ListeLadenInFlexgrid(adobasis, *fenster.MSFlexGrid1, "T", "");
    fenster.MSFlexGrid1->SetRow(1);
    fenster.MSFlexGrid1_Click();
  }
  ~MainWindowFetchTest() override { Beschaeftigt = 0; }

  bool Logged(const std::string& text) const {
    for (int32_t row = 1; row < fenster.Grid1->Rows(); ++row) {
      if (fenster.Grid1->TextMatrix(row, 1) == text) return true;
    }
    return false;
  }

  testing::SingleCollectorWindow peer;
  frmZuvereDirere fenster;
};

TEST_F(MainWindowFetchTest, StartDatenholenReadsTheSelectedCollectorAndPutsTheButtonsBack) {
  EXPECT_TRUE(fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdASCIIDatenholenAbbrechen->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdAbbrechenAlle->isVisibleTo(&fenster));
  fenster.cmdASCIIDatenholen->click();
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_TRUE(Logged("Fertig mit Datenholen T12"));
  EXPECT_TRUE(fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster));
  EXPECT_TRUE(fenster.cmdASCIIDatenholen->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdASCIIDatenholenAbbrechen->isVisibleTo(&fenster));
  EXPECT_EQ(fenster.zyklus.VBZNichtberechnen, -1);
  EXPECT_EQ(Beschaeftigt, 0);
}

TEST_F(MainWindowFetchTest, StartClicksAreRefusedWhileTheWindowIsBusy) {
  Beschaeftigt = 1;
  fenster.cmdASCIIDatenholen->click();
  fenster.cmdASCIIDatenholenAlle->click();
  EXPECT_TRUE(Logged("Datenholen läuft bereits"));
  EXPECT_FALSE(Logged("Starte Connect T12"));
  EXPECT_FALSE(Logged("Starte Datenholen alle"));
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 0u);
}

TEST_F(MainWindowFetchTest, StartDatenholenAlleRunsTheCycleFromTheSelectedRow) {
  fenster.Text4[2]->setText("2");
  fenster.cmdASCIIDatenholenAlle->click();
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(fenster.MSFlexGrid1->TextMatrix(1, 10), "Ok");
  EXPECT_TRUE(Logged("Datenholen alle beendet"));
  EXPECT_NE(fenster.zyklus.txtMasterMail.find("Starte Datenholen für T12"), std::string::npos);
  EXPECT_EQ(fenster.lbstatus->text().toStdString(), "Fertig");
  EXPECT_FALSE(fenster.cmdAbbrechenAlle->isVisibleTo(&fenster));
}

TEST_F(MainWindowFetchTest, TheCancelButtonsFollowTheirTable) {
  // No run: only the cancel texts.
  fenster.cmdASCIIDatenholenAbbrechen->click();
  EXPECT_EQ(AbbruchAlle, "Abbrechen");
  EXPECT_EQ(AbbruchWahl, "Abbrechen");
  EXPECT_EQ(fenster.zyklus.VBZNichtberechnen, 0);
  // "Alle Abbrechen": the start buttons back, the virtual meters skipped.
  fenster.cmdASCIIDatenholenAlle->hide();
  fenster.cmdAbbrechenAlle->show();
  fenster.cmdAbbrechenAlle->click();
  EXPECT_EQ(AbbruchAlle, "AbbrechenAlle");
  EXPECT_TRUE(fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdAbbrechenAlle->isVisibleTo(&fenster));
  EXPECT_EQ(fenster.zyklus.VBZNichtberechnen, -1);
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

TEST_F(MainWindowFetchTest, Command4QueriesTheVersionsAndTheMemoryRunReadsTheSelectedRow) {
  fenster.Command4->click();
  fenster.MSFlexGrid1->SetRow(1);
  fenster.MSFlexGrid1->SetCol(1);
  EXPECT_EQ(fenster.MSFlexGrid1->CellBackColor(), 65280);
  EXPECT_TRUE(fenster.Command4->isVisibleTo(&fenster));
  EXPECT_EQ(Beschaeftigt, 0);

  fenster.MSFlexGrid1->SetRow(1);
  fenster.cmdSpeicherAuslesenAlle->click();
  EXPECT_GT(testing::LoggerReadoutBasis::Rows().size(), 0u);
  EXPECT_TRUE(fenster.cmdSpeicherAuslesenAlle->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdSpeicherAuslesenAlleAbbrechen->isVisibleTo(&fenster));
  EXPECT_EQ(Beschaeftigt, 0);

  // Refused while busy.
  Beschaeftigt = 1;
  const size_t lines = static_cast<size_t>(fenster.Grid1->Rows());
  fenster.Command4->click();
  EXPECT_EQ(static_cast<size_t>(fenster.Grid1->Rows()), lines + 1);
  EXPECT_TRUE(Logged("Datenholen läuft bereits"));
}

}  // namespace
}  // namespace orvo
