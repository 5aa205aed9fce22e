/*
 * Tests the gap-tool buttons through mouse clicks on a test window of the raw-data panel. The
 * window collects every message shown in w_.meldungen. The tests check that the row tools refuse
 * to act before a period is loaded, and that the next-gap search and the analog fill work on a row
 * inserted into the grid. They also check that re-entering acts on the loaded collector's
 * TolvListe element and that an empty row is refused.
 */
#include "orvomaster/rawtools/forms/gap_tools_panel.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/rawtools/forms/testing/raw_panel_window.h"
#include "orvomaster/rawtools/gap_tools.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::T0;
using Texte = std::vector<std::string>;

// The raw-data panel with the gap tools; S0012 holds four rows of file 0 from T0.
class GapToolsPanelTest : public ::testing::Test {
 protected:
  GapToolsPanelTest() : luecken_(*w_.panel) {
    // k runs from 0 to 3, so the rows start at T0, T0 + 900, T0 + 1800 and T0 + 2700.
    for (int32_t k = 0; k < 4; ++k) w_.Zeile("S0012", 0, T0 + 900 * k, k + 1, {1.0 + k, 2, 3});
  }
  testing::RawPanelWindow w_;
  LueckenWerkzeuge luecken_;
};

// No Laden call is made, so each of the three row tools stops at its loaded check, giving three
// identical messages.
TEST_F(GapToolsPanelTest, ToolsOnRowsRefuseWithoutAPeriodLoad) {
  for (QPushButton* taste :
       {luecken_.cmdAnalogAuffuellen, luecken_.cmdLueckeFuellen, luecken_.cmdNachtragen}) {
    QTest::mouseClick(taste, Qt::LeftButton);
  }
  EXPECT_EQ(w_.meldungen, (Texte(3, kKeinZeitraumGeladen)));
  EXPECT_FALSE(luecken_.cmdLueckeBerechnen->isVisibleTo(w_.panel->Frame14));
}

TEST_F(GapToolsPanelTest, NextGapAndHoldingTheLastValue) {
  w_.Laden("01.01.2024", "02.01.2024");
  ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
  // A row that the time-jump search put in, without NR and Tm.
  grid.AddItem("\t\t\t\t", 3);
  // The search starts below row 1, and the inserted row 3 is the gap found.
  grid.SetRow(1);
  QTest::mouseClick(luecken_.cmdNaechsteLuecke, Qt::LeftButton);
  EXPECT_EQ(grid.Row(), 3);
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[0]), "3");  // the click handling ran
  QTest::mouseClick(luecken_.cmdNaechsteLuecke, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Texte{kKeineLuecken}));

  w_.meldungen.clear();
  w_.auswahl().Text8[0]->setText("1");
  w_.auswahl().Text8[1]->setText("3");
  // A Von row of 1 is refused with kVonZeileAb2; the fill runs once Von is set to row 3.
  QTest::mouseClick(luecken_.cmdAnalogAuffuellen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Texte{kVonZeileAb2}));
  w_.auswahl().Text8[0]->setText("3");
  QTest::mouseClick(luecken_.cmdAnalogAuffuellen, Qt::LeftButton);
  EXPECT_EQ(grid.TextMatrix(3, 5), "2");
  EXPECT_EQ(grid.TextMatrix(3, 4), "-2");
  EXPECT_EQ(grid.TextMatrix(3, 1), "0");
  EXPECT_EQ(grid.TextMatrix(4, 5), "3");
}

TEST_F(GapToolsPanelTest, EnteringAgainMovesTheLoadedCollectorsTimesBack) {
  w_.Laden("01.01.2024", "02.01.2024");
  ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
  std::vector<std::string> eingetragen;
  luecken_.ZaehlerstaendeEintragen = [&](TolvTyp& element) {
    eingetragen.push_back(element.iername);
  };
  // The list points at another row, but Nachtragen still acts on the loaded S0012, which is
  // TolvListe[1]. TolvListe[2] stays untouched.
  w_.zeile = 2;  // the collector list chose S0013 since
  grid.SetRow(2);
  QTest::mouseClick(luecken_.cmdNachtragen, Qt::LeftButton);
  EXPECT_EQ(eingetragen, (Texte{"S0012"}));
  EXPECT_EQ(TolvListe[1].Eing[1].PeakLastReadTm, T0 + 900);
  EXPECT_EQ(TolvListe[1].Eing[3].PeakLastReadTm, T0 + 900);
  EXPECT_EQ(TolvListe[2].Eing[1].PeakLastReadTm, 0);
  // An empty row at the current row gives kKeineZeit, and the callback is not called a second
  // time.
  grid.AddItem("\t\t\t\t", 2);
  grid.SetRow(2);
  QTest::mouseClick(luecken_.cmdNachtragen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Texte{kKeineZeit}));
  EXPECT_EQ(eingetragen.size(), 1u);
}

}  // namespace
}  // namespace orvo
