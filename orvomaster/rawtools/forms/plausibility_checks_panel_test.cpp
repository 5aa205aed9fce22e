/*
 * Drives PruefWerkzeuge through its buttons on a RawPanelWindow holding five rows of station
 * S0012. The tests check the messages shown, the column range reported, the changed cells of the
 * raw grid and the rows of the change list.
 */
#include "orvomaster/rawtools/forms/plausibility_checks_panel.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/rawtools/forms/testing/raw_panel_window.h"
#include "orvomaster/rawtools/plausibility_checks.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::T0;
using Texte = std::vector<std::string>;

// The raw-data panel with the checks; S0012 holds five rows of file 0 from T0 with E001 100,
// 0, 0, 130, 131 and E002 100, 90, 110, 120, 130.
class PlausibilityPanelTest : public ::testing::Test {
 protected:
  // w_ is declared before pruefung_, so the panel exists when PruefWerkzeuge is built on it.
  PlausibilityPanelTest() : pruefung_(*w_.panel) {
    AktTolv = TolvListe[1];
    const double e1[] = {100, 0, 0, 130, 131};
    const double e2[] = {100, 90, 110, 120, 130};
    // Rows lie 900 apart from T0 and are numbered 1 to 5. Each row holds E001, E002 and a third
    // value of 1.
    for (int32_t k = 0; k < 5; ++k) w_.Zeile("S0012", 0, T0 + 900 * k, k + 1, {e1[k], e2[k], 1});
    w_.Laden("01.01.2024", "02.01.2024");
  }
  testing::RawPanelWindow w_;
  PruefWerkzeuge pruefung_;
};

TEST_F(PlausibilityPanelTest, TheBackwardsCheckOfStation2520ExaminesE010ToE034) {
  AktTolv.KNOTENADR = "2520";
  w_.auswahl().Text8[2]->setText("6");
  w_.auswahl().Text8[3]->setText("6");
  QTest::mouseClick(pruefung_.cmdSpaltenAufZuKleinPruefen, Qt::LeftButton);
  ASSERT_EQ(w_.meldungen.size(), 3u);
  EXPECT_EQ(w_.meldungen[0], kWipMeldung);
  EXPECT_EQ(w_.meldungen[1], " Prüfe SpalteVon = 14 SpalteBis = 38");
  // rfind at position 0 is a prefix test: the message must begin with the row count and the error
  // count.
  EXPECT_EQ(w_.meldungen[2].rfind("5 Zeilen geprüft Fehler : 0\r\nselect E010", 0), 0u);
  // The node rule aside, the fields name grid columns: column 6 is E002.
  AktTolv.KNOTENADR = "12";
  w_.meldungen.clear();
  QTest::mouseClick(pruefung_.cmdSpaltenAufZuKleinPruefen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen[1], " Prüfe SpalteVon = 6 SpalteBis = 6");
  // E002 falls once, from 100 to 90, which gives one error. The change list's first row names E002
  // and holds 100 in column 3.
  EXPECT_EQ(w_.meldungen[2].rfind("5 Zeilen geprüft Fehler : 1\r\nselect E010", 0), 0u);
  EXPECT_EQ(w_.panel->MSFlexGrid17->TextMatrix(1, 1), "E002");
  EXPECT_EQ(w_.panel->MSFlexGrid17->TextMatrix(1, 3), "100");
}

TEST_F(PlausibilityPanelTest, TheInterpolationWorksOnTheMarkedColumn) {
  ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
  // A click on the header of E001 marks that column.
  testing::RawPanelWindow::Klick(grid, 0, 5);
  QTest::mouseClick(pruefung_.cmdNullWerteInterpollieren, Qt::LeftButton);
  // The two zeros of E001 between 100 and 130 count as two errors and are replaced evenly, by 110
  // and 120.
  EXPECT_EQ(w_.meldungen, (Texte{kWipMeldung, "5 Zeilen geprüft Fehler : 2\r\n"}));
  EXPECT_EQ(grid.TextMatrix(2, 5), "110");
  EXPECT_EQ(grid.TextMatrix(3, 5), "120");
  // Column 6, E002, keeps its own 110 because only the marked column changes; the change list
  // holds its header plus the two changed cells.
  EXPECT_EQ(grid.TextMatrix(3, 6), "110");
  EXPECT_EQ(w_.panel->MSFlexGrid17->Rows(), 3);
}

}  // namespace
}  // namespace orvo
