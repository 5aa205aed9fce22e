// The main window while a raw-data tool holds a block of raw rows open and serves the event
// loop: the clicks whose work writes or deletes raw data are refused, as they are while a
// fetch runs, and run again once the block has ended.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_row_blocks.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/meter_list_panel.h"
#include "orvomaster/program/testing/collector_window.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// Mandant 005 with the Tolv collector S1 listed in the window, its raw table holding one row
// and its bookkeeping one; the maintenance dates set so that every tool would act.
class RawBlockWindowTest : public testing::CollectorWindowTest {
 protected:
  void SetUp() override {
    CollectorWindowTest::SetUp();
    TolvSammler(1, "S1", 101, "TCP", 2);
    FensterOeffnen(2);
    rohdaten.Execute("INSERT INTO S1 (DateiNr, Tm, SatzNr, E001) VALUES (0, 1704067200, 5, 7)");
    rohdaten.Execute("CREATE TABLE MINMAXTM (Tabelle TEXT(50), DateiNr LONG, MaxTm LONG)");
    rohdaten.Execute("INSERT INTO MINMAXTM VALUES ('S1', 0, 5)");
    fenster_->frame25->Text20->setText("01.01.2030 00:00");
    fenster_->zaehlerliste->Text9->setText("01.01.2030");
    fenster_->MSFlexGrid1->SetRow(1);
    fenster_->MSFlexGrid1_Click();
    meldungen_.clear();
  }

  // Clicks the six tools that a fetch refuses.
  void Werkzeuge() {
    fenster_->cmdDatenSammlerLoeschenVorDatum->click();
    fenster_->cmdAlleDatensammlerRuecksetzen->click();
    fenster_->zaehlerliste->cmdRohdatenLoeschenab->click();
    fenster_->findChild<QPushButton*>("cmdTmMinMaxLoeschen")->click();
    fenster_->cmdImportAusLogDatei->click();
    fenster_->frame25->cmdAlleZaehlerRuecksetzen->click();
  }

  bool Geloggt(const std::string& text) const {
    for (int32_t row = 1; row < fenster_->Grid1->Rows(); ++row) {
      if (fenster_->Grid1->TextMatrix(row, 1) == text) return true;
    }
    return false;
  }
};

TEST_F(RawBlockWindowTest, WhileABlockOfRawRowsIsOpenTheToolsAndTheFetchAreRefused) {
  ASSERT_NE(fenster_->findChild<QPushButton*>("cmdTmMinMaxLoeschen"), nullptr);
  {
    RawRowBlocks block(rohdaten);
    block.BeforeRow();
    Werkzeuge();
    fenster_->cmdASCIIDatenholen->click();
    fenster_->cmdASCIIDatenholenAlle->click();
    EXPECT_EQ(meldungen_, std::vector<std::string>(6, kRohdatenBlockOffen));
    EXPECT_TRUE(Geloggt(kRohdatenBlockOffen));
    EXPECT_FALSE(Geloggt("Starte Datenholen alle"));
    EXPECT_EQ(Beschaeftigt, 0);
    EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM S1"), std::vector<std::string>{"1"});
    EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM MINMAXTM"), std::vector<std::string>{"1"});

    // A fetch at work keeps its own text.
    meldungen_.clear();
    Beschaeftigt = 1;
    fenster_->findChild<QPushButton*>("cmdTmMinMaxLoeschen")->click();
    Beschaeftigt = 0;
    EXPECT_EQ(meldungen_, std::vector<std::string>{kDatenholenLaeuft});
  }
  // The block ended: the tool runs.
  meldungen_.clear();
  fenster_->findChild<QPushButton*>("cmdTmMinMaxLoeschen")->click();
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM MINMAXTM"), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace orvo
