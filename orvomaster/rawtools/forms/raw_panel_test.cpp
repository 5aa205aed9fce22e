/*
 * Tests of the raw-data panel driven through a RawPanelWindow. Rows are written into the raw table
 * S0012, a period is loaded from its von/bis texts, and then clicks, double clicks and keys on the
 * grids are checked against the selection fields, the statement box, the clipboard and the
 * messages collected in w_.meldungen. RawPanelTest reads grid columns and the box, and PeriodTest
 * writes five rows before each test.
 */
#include "orvomaster/rawtools/forms/raw_panel.h"

#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/rawtools/forms/testing/raw_panel_window.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "orvomaster/rawtools/raw_grid_corrections.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::T0;

class RawPanelTest : public ::testing::Test {
 protected:
  // Collects the text of column col from every data row, starting at row 1 so the header row 0 is
  // left out.
  std::vector<std::string> Spalte(int32_t col) const {
    std::vector<std::string> texte;
    ui::FlexGrid& g = grid();
    for (int32_t r = 1; r < g.Rows(); ++r) texte.push_back(g.TextMatrix(r, col));
    return texte;
  }
  ui::FlexGrid& grid() const { return *w_.panel->MSFlexGrid13; }
  // The statement box's lines joined by CR LF, as the proposals write them.
  std::string Text25() const {
    return w_.panel->Text25->toPlainText().replace("\n", "\r\n").toStdString();
  }

  testing::RawPanelWindow w_;
};

// The period 01.01.2024 00:00 to 00:45 of file 0 with a record jump of 3 over 45 minutes, and
// a row of file 3 at the same time.
class PeriodTest : public RawPanelTest {
 protected:
  void SetUp() override {
    w_.Zeile("S0012", 0, T0 - 900, 99, {1, 1, 1});
    w_.Zeile("S0012", 0, T0, 100, {10, 20, 30});
    w_.Zeile("S0012", 0, T0 + 900, 101, {11, 21, 31});
    w_.Zeile("S0012", 0, T0 + 3600, 104, {14, 24, 34});
    // Shares 00:15 with SatzNr 101, but it is shown only when memory file 3 is loaded.
    w_.Zeile("S0012", 3, T0 + 900, 7, {5, 5, 5});
  }
};

TEST_F(PeriodTest, LoadSelectsTheBoundsGivenAndMarksTheGapBlue) {
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  // Both bounds count: 00:00 takes SatzNr 100 at T0, 01:00 takes 104 at T0 + 3600, and 99 at 23:45
  // stays out.
  EXPECT_EQ(Spalte(kSpalteSatzNr), (std::vector<std::string>{"100", "101", "104"}));
  // Grid column 5 is input E001; columns 6 and 7 are E002 and E003, as the later clicks and
  // statements show.
  EXPECT_EQ(grid().TextMatrix(0, 5), "E001");
  EXPECT_EQ(w_.Text(w_.auswahl().Text6), "1");
  EXPECT_TRUE(w_.panel->Frame14->isVisible());
  EXPECT_EQ(w_.panel->Frame14->pos(), QPoint(0, 0));
  EXPECT_EQ(w_.panel->Frame14->title().toStdString(), "Datei [0]");
  for (int32_t r = 1; r <= 3; ++r) {
    grid().SetRow(r);
    grid().SetCol(5);
    // Only row 2 (SatzNr 101, followed 45 minutes later by 104) gets the colour the test name
    // calls blue in the E001 column.
    EXPECT_EQ(grid().CellBackColor(), r == 2 ? 0xFF0000 : 0) << r;
  }
  testing::MeterListWindow::Bild(*w_.panel, "raw_panel_period");
  // Only "von": everything from it; only "bis": everything up to it.
  w_.Laden("01.01.2024 00:15", "");
  EXPECT_EQ(Spalte(kSpalteSatzNr), (std::vector<std::string>{"101", "104"}));
  w_.Laden("", "01.01.2024 00:00");
  EXPECT_EQ(Spalte(kSpalteSatzNr), (std::vector<std::string>{"99", "100"}));
  // Memory file 3.
  w_.Laden("01.01.2024", "02.01.2024", 3);
  EXPECT_EQ(Spalte(kSpalteSatzNr), (std::vector<std::string>{"7"}));
  EXPECT_EQ(w_.auswahl().DateiNr(), 3);
  EXPECT_TRUE(w_.meldungen.empty());
}

TEST_F(PeriodTest, DatesBefore1970OrNoneLoadNothingAndSayNothing) {
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  // Bounds before 1970 load nothing: the previous three rows and file number 0 stay.
  w_.Laden("01.01.1960", "01.01.1965");
  EXPECT_EQ(Spalte(kSpalteSatzNr), (std::vector<std::string>{"100", "101", "104"}));
  EXPECT_EQ(w_.auswahl().DateiNr(), 0);
  // The back button hides Frame14 and leaves only the header row.
  w_.panel->cmdAnzeigenZurueck->click();
  EXPECT_FALSE(w_.panel->Frame14->isVisible());
  EXPECT_EQ(grid().Rows(), 1);
  // No date at all: the frame stays hidden.
  w_.Laden("", "kein Datum");
  EXPECT_FALSE(w_.panel->Frame14->isVisible());
  EXPECT_TRUE(w_.meldungen.empty());
}

TEST_F(PeriodTest, ClickOnADataCellSelectsTheRowAndProposesTheValueAbove) {
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  testing::RawPanelWindow::Klick(grid(), 2, 6);
  // Clicking row 2, column 6 copies that row's DT into Text14, sets von and bis (Text8[0],
  // Text8[1]) to 2 and remembers column 6.
  EXPECT_EQ(w_.Text(w_.auswahl().Text14), grid().TextMatrix(2, kSpalteDT));
  EXPECT_FALSE(w_.Text(w_.auswahl().Text14).empty());
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[2]), "14");
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[3]), "38");
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[0]), "2");
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[1]), "2");
  EXPECT_EQ(w_.Text(w_.auswahl().Text7[0]), grid().TextMatrix(2, kSpalteNr));
  EXPECT_EQ(w_.auswahl().AktSpalteFlex13, 6);
  // The proposal takes the value above: row 1 (SatzNr 100) holds E002 20, while row 2 holds 21.
  EXPECT_EQ(Text25(), "update [S0012] SET E002=20\r\nWhere Nr = " + grid().TextMatrix(2, 0));
  // The header of E001 gives input 1 to both fields.
  testing::RawPanelWindow::Klick(grid(), 0, 5);
  // Column 5 minus 4 gives input 1, the same subtraction the min/max tools use.
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[2]), "1");
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[3]), "1");
  EXPECT_EQ(w_.auswahl().AktSpalteFlex13, 5);
}

TEST_F(PeriodTest, ClickOnARowOnlyInTheGridRunsBisZeileToTheNextRealRow) {
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  // AddItem inserts two rows at grid positions 3 and 4 that hold only Tm (00:30 and 00:45), with
  // no Nr; SatzNr 104 moves down to row 5.
  grid().AddItem("\t\t\t" + std::to_string(T0 + 1800), 3);
  grid().AddItem("\t\t\t" + std::to_string(T0 + 2700), 4);
  testing::RawPanelWindow::Klick(grid(), 3, 3);
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[0]), "3");
  // The bis row runs past the two grid-only rows to row 5, the next row loaded from the table.
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[1]), "5");
}

TEST_F(PeriodTest, StatementsNameTheLoadedCollectorAfterAnotherIsSelected) {
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  w_.zeile = 2;  // S0013 selected in the collector list
  testing::RawPanelWindow::Klick(grid(), 3, 5);
  // Row 3 is SatzNr 104, and the value above it is row 2's E001 11.
  EXPECT_EQ(Text25().rfind("update [S0012] SET E001=11\r\n", 0), 0u) << Text25();
}

TEST_F(PeriodTest, DoubleClickEditsTheCellAndProposesTheRange) {
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  testing::RawPanelWindow::Doppelklick(grid(), 1, 5);
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[1]), "1");
  EXPECT_TRUE(w_.panel->txtedit->isVisible());
  // The editor opens on the cell text of row 1, E001 10.
  EXPECT_EQ(w_.Text(w_.panel->txtedit), "10");
  const std::string nr = grid().TextMatrix(2, 0);
  const std::string erwartet =
      "update [S0012]\r\nSet E001 = 10\r\nWhere Nr >= " + nr + " And  Nr <= " + nr;
  EXPECT_EQ(Text25(), erwartet);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), erwartet);
  // Typed text goes into the cell with Enter; the cell below becomes current.
  w_.panel->txtedit->setText("12,5");
  QTest::keyClick(w_.panel->txtedit, Qt::Key_Return);
  EXPECT_FALSE(w_.panel->txtedit->isVisible());
  // The typed text goes into the cell as it stands, decimal comma included.
  EXPECT_EQ(grid().TextMatrix(1, 5), "12,5");
  EXPECT_EQ(grid().Row(), 2);
  // A key typed in the grid starts a new text; Esc drops it.
  QTest::keyClick(&grid(), '7');
  EXPECT_EQ(w_.Text(w_.panel->txtedit), "7");
  QTest::keyClick(w_.panel->txtedit, Qt::Key_Escape);
  EXPECT_FALSE(w_.panel->txtedit->isVisible());
  EXPECT_EQ(grid().TextMatrix(2, 5), "11");
  // The last row proposes nothing: Text25 keeps its text.
  w_.panel->Text25->setPlainText("alt");
  testing::RawPanelWindow::Doppelklick(grid(), 3, 5);
  QTest::keyClick(w_.panel->txtedit, Qt::Key_Escape);
  // The click part of the double click still writes the single-cell proposal for row 3 (E001 11
  // from the row above), and no range proposal replaces it.
  EXPECT_EQ(Text25().rfind("update [S0012] SET E001=11", 0), 0u) << Text25();
}

TEST_F(PeriodTest, ChangeListClickShowsTheStatementAndDoubleClickTogglesTheMark) {
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  ui::FlexGrid& liste = *w_.panel->MSFlexGrid17;
  liste.SetCols(5);
  liste.SetRows(3);
  const std::string nr = grid().TextMatrix(3, 0);
  for (int32_t c = 0; c < 5; ++c) {
    // Change row 1 points at grid row 3 by its Nr and proposes E002 "22,5"; row 2 names Nr "1",
    // which no loaded row holds.
    liste.SetTextMatrix(1, c, std::vector<std::string>{nr, "E002", "24", "22,5", "3"}[c]);
    liste.SetTextMatrix(2, c, std::vector<std::string>{"1", "E001", "1", "2", "1"}[c]);
  }
  testing::RawPanelWindow::Klick(liste, 1, 3);
  // The comma of "22,5" becomes a point in the statement, and the grid scrolls to the row with
  // that Nr.
  EXPECT_EQ(Text25(), " update [S0012]\r\n set E002 = 22.5\r\n where Nr = " + nr);
  EXPECT_EQ(grid().Row(), 3);
  // Row 1, column 1 is the one cell whose click does nothing.
  w_.panel->Text25->setPlainText("alt");
  testing::RawPanelWindow::Klick(liste, 1, 1);
  EXPECT_EQ(Text25(), "alt");
  testing::RawPanelWindow::Doppelklick(liste, 1, 2);
  // A double click appends "*" to the Nr, and a second double click removes it again.
  EXPECT_EQ(liste.TextMatrix(1, 0), nr + "*");
  testing::RawPanelWindow::Doppelklick(liste, 1, 2);
  EXPECT_EQ(liste.TextMatrix(1, 0), nr);
}

TEST_F(PeriodTest, SqlAusfuehrenRunsTheBoxAndShowsAnError) {
  w_.panel->Text25->setPlainText("update [S0012] set E003 = 99 where SatzNr = 104");
  // Runs the box text against rohdaten; SatzNr 104 then reads E003 99 and no message appears.
  w_.panel->cmdSQlAusfuehren->click();
  EXPECT_EQ(RawRows(rohdaten, "SELECT E003 FROM S0012 WHERE SatzNr = 104"),
            (std::vector<std::string>{"99"}));
  EXPECT_TRUE(w_.meldungen.empty());
  w_.panel->Text25->setPlainText("update [S0012] set E999 = 1");
  w_.panel->cmdSQlAusfuehren->click();
  ASSERT_EQ(w_.meldungen.size(), 1u);
  // The unknown column E999 makes Execute throw, and the one message shown equals LetzterFehler.
  EXPECT_EQ(w_.meldungen[0], LetzterFehler);
}

TEST_F(PeriodTest, MemoryFileClickSetsAktDateiNrAndItsDoubleClickEditsInPlace) {
  ui::FlexGrid& dateien = *w_.panel->MSFlexGrid12;
  testing::RawPanelWindow::Klick(dateien, 3, 1);
  // Memory file list row 3 gives AktDateiNr 2, the row number minus 1.
  EXPECT_EQ(w_.panel->AktDateiNr, 2);
  testing::RawPanelWindow::Doppelklick(dateien, 2, 0);
  EXPECT_TRUE(w_.panel->txtEdit12->isVisible());
  EXPECT_EQ(w_.Text(w_.panel->txtEdit12), "Datei [1]");
  EXPECT_EQ(w_.meldungen, (std::vector<std::string>{"DbClick Wird verlassen"}));
  w_.panel->txtEdit12->setText("neu");
  // Key Down takes the typed text into the cell and closes the editor.
  QTest::keyClick(w_.panel->txtEdit12, Qt::Key_Down);
  EXPECT_EQ(dateien.TextMatrix(2, 0), "neu");
  EXPECT_FALSE(w_.panel->txtEdit12->isVisible());
}

TEST_F(PeriodTest, BerechneEingangNeuSetsTheConsumptionOfTheAuxiliaryTable) {
  // BerechneEingangNeu fills Verb from E046 and E046Alt: 10 - 4 gives 6.
  w_.Raw({"CREATE TABLE Z3112E046Korr (E046 DOUBLE, E046Alt DOUBLE, Verb DOUBLE)",
          "INSERT INTO Z3112E046Korr (E046, E046Alt) VALUES (10, 4)"});
  EXPECT_TRUE(BerechneEingangNeu(rohdaten).IsEmpty());
  EXPECT_EQ(RawRows(rohdaten, "SELECT Verb FROM Z3112E046Korr"), (std::vector<std::string>{"6"}));
  w_.Raw({"DROP TABLE Z3112E046Korr"});
  // Once the table is dropped, the result is still empty, and the failure shows up only in the
  // log.
  EXPECT_TRUE(BerechneEingangNeu(rohdaten).IsEmpty());
  EXPECT_NE(w_.LogText().find("Fehler in BerechneEingangNeu : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
