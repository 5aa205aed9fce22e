// The main window while a raw-data tool holds a block of raw rows open and serves the event
// loop: the clicks whose work writes or deletes raw data are refused, as they are while a
// fetch runs, and run again once the block has ended.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_row_blocks.h"
#include "orvomaster/acquisition/testing/served_inside_open_block.h"
#include "orvomaster/counterfiles/forms/all_meter_reset_panel.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/meter_list_panel.h"
#include "orvomaster/program/testing/collector_window.h"
#include "orvomaster/rawtools/collector_maintenance.h"
#include "orvomaster/rawtools/forms/collector_maintenance_panel.h"
#include "orvomaster/rawtools/raw_file_import.h"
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

// "Zeit Sommer Winter ändern" clicked while a day-file import serves the event loop between its
// rows, its block of raw rows open: the button, the panel's handler and the shift it runs per
// collector are each refused with the text of the other tools, before any question and without
// touching a row; the import stores its file whole. Once the import has ended the button runs.
TEST_F(RawBlockWindowTest, TheSummerWinterShiftIsRefusedInsideADayFileImportsBlock) {
  auto* taste = fenster_->findChild<QPushButton*>("cmdUhrzeitSommerAufWinterAendern");
  auto* pflege = fenster_->findChild<DatensammlerPflege*>("Datensammlerpflege");
  ASSERT_NE(taste, nullptr);
  ASSERT_NE(pflege, nullptr);
  TolvTyp logger;
  logger.iername = "S1";
  logger.IERTyp = "Tolv";
  logger.AnzEing = 2;
  TolvHSDatei& h = logger.HS_Datei[0];
  h.HS_SpalteSpPlatzNr = 1;
  h.HS_SpalteTm = 3;
  h.HS_SpalteStartEing = 4;
  h.HS_AnzEing = 2;
  platform::ui::FlexGrid datei;
  datei.SetCols(6);
  datei.SetRows(1);
  for (int32_t i = 1; i <= 20; ++i) {
    const std::string wert = std::to_string(i);
    datei.AddItem("S1\t" + wert + "\tx\t" + std::to_string(1704067200 + i * 900) + "\t" + wert +
                  "\t" + wert);
  }
  RohImportZeiten zeiten;
  zeiten.von = 1704067200 + 900;
  zeiten.bis = 1704067200 + 20 * 900;

  int32_t verschoben = 0;
  std::string fehler;
  testing::ServedInsideOpenBlock klicks([&] {
    taste->click();
    pflege->cmdUhrzeitSommerAufWinterAendern_Click();
    int32_t letzterTm = 0;
    verschoben = SommerAufWinterVerschieben(rohdaten, "S1", 0, letzterTm);
    fehler = LetzterFehler;
  });
  GridImportCounts gezaehlt;
  EXPECT_EQ(RohdateiImportieren(logger, 0, datei, zeiten, "S1_0_240101.txt", &gezaehlt), 0);
  ASSERT_TRUE(klicks.served());
  EXPECT_EQ(gezaehlt.stored, 20);
  EXPECT_EQ(RohdatenBloeckeOffen, 0);
  EXPECT_EQ(verschoben, -1);
  EXPECT_EQ(fehler, kRohdatenBlockOffen);
  ASSERT_EQ(meldungen_.size(), 3u);  // the import's own question first
  EXPECT_EQ(meldungen_[1], kRohdatenBlockOffen);
  EXPECT_EQ(meldungen_[2], kRohdatenBlockOffen);
  EXPECT_FALSE(Geloggt("Fertig"));
  for (int32_t row = 1; row < fenster_->Grid1->Rows(); ++row) {
    EXPECT_EQ(fenster_->Grid1->TextMatrix(row, 1).find("transaction"), std::string::npos);
  }
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM S1"), std::vector<std::string>{"21"});
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM MINMAXTM"), std::vector<std::string>{"1"});
  EXPECT_EQ(Beschaeftigt, 0);

  // The block ended: the shift asks its question and runs.
  meldungen_.clear();
  taste->click();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0].rfind("Sollen alle Zähler auf ", 0), 0u);
  EXPECT_TRUE(Geloggt("Fertig"));
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM MINMAXTM"), std::vector<std::string>{"0"});
}

}  // namespace
}  // namespace orvo
