// The raw-data tools inside the main window, connected as the program connects them: the
// import panel's collector and memory-file choice, the raw-data panel's period load of the
// selected collector and the maintenance buttons of the button column.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/testing/collector_window.h"
#include "orvomaster/rawtools/forms/import_panel.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

// Mandant 005 with the Tolv collectors S1 and S2 (TCP) listed in the window; S2's memory
// file 0 is named "Zaehler" and its folder holds two day files of it.
class RawToolsWindowTest : public testing::CollectorWindowTest {
 protected:
  void SetUp() override {
    CollectorWindowTest::SetUp();
    for (int nr : {1, 2}) TolvSammler(nr, "S" + std::to_string(nr), 100 + nr, "TCP", 2);
    DatenPath = *basis_ / "Daten/";
    std::filesystem::create_directories(*basis_ / "Daten/S2");
    for (const char* name : {"S2_0_240101.txt", "S2_0_240102.txt"}) {
      std::ofstream(*basis_ / (std::string("Daten/S2/") + name)) << "S2;1;x;1704067200;1;2;\r\n";
    }
    FensterOeffnen(3);
    TolvTyp& s2 = TolvListe[2];
    s2.HS_Datei[0].HS_Nr = 0;
    s2.HS_Datei[0].HS_DName = "Zaehler";
    s2.HS_AnzDateien = 1;
    fenster_->AuswahlUndListen();
    fenster_->resize(1100, 700);
    fenster_->show();
    meldungen_.clear();
  }
};

TEST_F(RawToolsWindowTest, ChoosingACollectorInCombo1FillsCombo2AndListsItsFiles) {
  fenster_->frame6->show();
  QComboBox& combo1 = *fenster_->Combo1;
  ASSERT_EQ(combo1.count(), 2);
  combo1.setFocus();
  QTest::keyClick(&combo1, Qt::Key_Down);
  EXPECT_EQ(fenster_->MSFlexGrid1->Row(), 2);
  EXPECT_EQ(AktTolv.iername, "S2");
  ASSERT_GE(fenster_->Combo2->count(), 3);
  EXPECT_EQ(fenster_->Combo2->itemText(0).toStdString(), "Zaehler");
  ui::FlexGrid& dateien = *fenster_->frame6->MSFlexGrid7;
  EXPECT_EQ(fenster_->frame6->Text5[0]->text().toStdString(), "0");
  ASSERT_EQ(dateien.Rows(), 3);
  EXPECT_EQ(dateien.TextMatrix(1, 0), "S2_0_240101.txt");
  // Another entry of Combo2: its number goes to Text5(0), its index to Text5(1).
  fenster_->Combo2->setFocus();
  QTest::keyClick(fenster_->Combo2, Qt::Key_Down);
  EXPECT_EQ(fenster_->frame6->Text5[0]->text().toStdString(), "77");
  EXPECT_EQ(fenster_->frame6->Text5[1]->text().toStdString(), "1");
}

TEST_F(RawToolsWindowTest, PeriodLoadShowsTheSelectedCollectorsRows) {
  rohdaten.Execute("INSERT INTO S1 (DateiNr, Tm, SatzNr, E001) VALUES (0, 1704067200, 5, 7)");
  fenster_->MSFlexGrid1->SetRow(1);
  fenster_->MSFlexGrid1_Click();
  Frame10& panel = *fenster_->frame10;
  panel.show();
  panel.MSFlexGrid12->SetRows(2);
  panel.MSFlexGrid12->SetRow(1);
  panel.Text2[5]->setText("01.01.2024");
  QTest::mouseClick(panel.cmdZeitRaumAnzeigen, Qt::LeftButton);
  ASSERT_EQ(fenster_->MSFlexGrid13->Rows(), 2);
  EXPECT_EQ(fenster_->MSFlexGrid13->TextMatrix(1, 4), "5");
  EXPECT_TRUE(fenster_->Frame14->isVisible());
}

TEST_F(RawToolsWindowTest, TmMinMaxDeleteEmptiesTheBookkeepingAndReloads) {
  rohdaten.Execute("CREATE TABLE MINMAXTM (Tabelle TEXT(50), DateiNr LONG, MaxTm LONG)");
  rohdaten.Execute("INSERT INTO MINMAXTM VALUES ('S1', 0, 5)");
  auto* taste = fenster_->findChild<QPushButton*>("cmdTmMinMaxLoeschen");
  ASSERT_NE(taste, nullptr);
  taste->show();
  QTest::mouseClick(taste, Qt::LeftButton);
  EXPECT_TRUE(RawRows(rohdaten, "SELECT * FROM MINMAXTM").empty());
  EXPECT_EQ(fenster_->Combo1->count(), 2);
  EXPECT_EQ(fenster_->MSFlexGrid1->TextMatrix(0, 8), "Gelesen bis");
  EXPECT_EQ(fenster_->Grid1->TextMatrix(0, 1), "Text");
}

TEST_F(RawToolsWindowTest, OverflowCheckOfACollectorThatIsNoStationSaysNoFunction) {
  fenster_->cmdZDateiPruefen->show();
  QTest::mouseClick(fenster_->cmdZDateiPruefen, Qt::LeftButton);
  EXPECT_EQ(meldungen_, (std::vector<std::string>{"Keine Funktion"}));
}

}  // namespace
}  // namespace orvo
