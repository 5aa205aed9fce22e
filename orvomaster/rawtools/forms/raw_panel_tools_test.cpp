// The raw-data panel's tools end to end on the embedded engine: the gap repair from the
// time-jump search to the value save, the whole-row save, the back-calculation of counter
// readings and the min/max removal, each through its buttons and grid clicks.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/forms/raw_panel.h"
#include "orvomaster/rawtools/forms/testing/raw_panel_window.h"
#include "orvomaster/rawtools/raw_grid.h"
#include "orvomaster/rawtools/raw_grid_saves.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::RawPanelWindow;
using testing::T0;
using Rows = std::vector<std::string>;

// Gives a time stamp as decimal text for SQL conditions and expected rows.
std::string Tm(int32_t t) { return std::to_string(t); }

class RawPanelToolsTest : public ::testing::Test {
 protected:
  ui::FlexGrid& grid() const { return *w_.panel->MSFlexGrid13; }
  // Sets the text directly, with no key events.
  void Feld(QLineEdit* feld, const std::string& text) {
    feld->setText(QString::fromStdString(text));
  }
  std::string Text25() const {
    return w_.panel->Text25->toPlainText().replace("\n", "\r\n").toStdString();
  }
  // Each result row comes back with its columns joined by "|", as the expected rows show.
  static Rows Zeilen(const std::string& sql) { return RawRows(rohdaten, sql); }

  RawPanelWindow w_;
};

// 01.01.2024 00:00 and 00:15, then a 45-minute gap to 01:00; file 3 with a row in the gap.
class GapRepairTest : public RawPanelToolsTest {
 protected:
  // After loading, grid rows 1 to 3 are SatzNr 100, 101 and 104; the file 3 row at 00:30 is not
  // among them.
  void SetUp() override {
    w_.Zeile("S0012", 0, T0, 100, {10, 20, 30});
    w_.Zeile("S0012", 0, T0 + 900, 101, {11, 21, 31});
    w_.Zeile("S0012", 0, T0 + 3600, 104, {14, 24, 34});
    w_.Zeile("S0012", 3, T0 + 1800, 7, {5, 5, 5});
    w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  }
  Rows Datei0() {
    return Zeilen("SELECT Tm, SatzNr, E001, E002, E003 FROM S0012 WHERE DateiNr = 0 ORDER BY Tm");
  }
};

TEST_F(GapRepairTest, SearchFillSaveAddsTheTwoRowsOnceAndIntoTheShownTable) {
  // vbOK answers every message box the search shows.
  w_.antwort = ui::vbOK;
  QTest::mouseClick(w_.panel->cmdZeitspruengeSuchen, Qt::LeftButton);
  // The gap is one clock finding; the record jump of 3 is the one memory finding.
  EXPECT_EQ(w_.meldungen, (Rows{"1 Uhrzeit Fehler gefunden\r\r",
                                "1 Speicherplatz Überlauf oder Neuanfang gefunden\r\r" +
                                    grid().TextMatrix(5, 2) + "\r"}));
  // The search fills the gap with rows for 00:30 and 00:45: three rows plus two plus the header
  // gives 6.
  ASSERT_EQ(grid().Rows(), 6);
  // Row 3 is the first filled row and becomes von; bis is set to 4 by hand.
  RawPanelWindow::Klick(grid(), 3, 3);
  EXPECT_EQ(RawPanelWindow::Text(w_.auswahl().Text8[0]), "3");
  Feld(w_.auswahl().Text8[1], "4");
  QTest::mouseClick(w_.panel->Command1, Qt::LeftButton);
  // E001 runs from 11 in row 2 to 14 in row 5, so the filled rows get 12 and 13; E003 runs from 31
  // to 34, which gives 33 in row 4.
  EXPECT_EQ(grid().TextMatrix(3, 5), "12");
  EXPECT_EQ(grid().TextMatrix(4, 7), "33");
  RawPanelWindow::Bild(*w_.panel, "raw_panel_gap_filled");
  // Another collector chosen meanwhile: the rows still go into S0012.
  w_.zeile = 2;
  QTest::mouseClick(w_.panel->cmdZeileVonBisInRohDatenSpeichern, Qt::LeftButton);
  // The stored gap rows carry SatzNr 0.
  const Rows erwartet{Tm(T0) + "|100|10|20|30", Tm(T0 + 900) + "|101|11|21|31",
                      Tm(T0 + 1800) + "|0|12|22|32", Tm(T0 + 2700) + "|0|13|23|33",
                      Tm(T0 + 3600) + "|104|14|24|34"};
  EXPECT_EQ(Datei0(), erwartet);
  EXPECT_TRUE(Zeilen("SELECT * FROM S0013").empty());
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "0 Zeilen geändert, 2 Zeilen hinzugefügt");
  // The save leaves the busy counter back at 0.
  EXPECT_EQ(Beschaeftigt, 0);
  // The period is shown again, with the rows now stored.
  EXPECT_EQ(grid().Rows(), 6);
  EXPECT_FALSE(grid().TextMatrix(3, kSpalteNr).empty());
  // A second save of the same rows adds nothing.
  Feld(w_.auswahl().Text8[0], "3");
  Feld(w_.auswahl().Text8[1], "4");
  QTest::mouseClick(w_.panel->cmdZeileVonBisInRohDatenSpeichern, Qt::LeftButton);
  EXPECT_EQ(Datei0(), erwartet);
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "2 Zeilen geändert, 0 Zeilen hinzugefügt");
}

TEST_F(GapRepairTest, ValueSaveIsRefusedWhileBusyAndForRowsBeyondTheGrid) {
  grid().AddItem("\t\t\t" + Tm(T0 + 1800) + "\t\t12\t22\t32", 3);
  Feld(w_.auswahl().Text8[0], "3");
  Feld(w_.auswahl().Text8[1], "3");
  // While Beschaeftigt is set, the click neither saves nor shows a message.
  Beschaeftigt = 1;
  QTest::mouseClick(w_.panel->cmdZeileVonBisInRohDatenSpeichern, Qt::LeftButton);
  Beschaeftigt = 0;
  EXPECT_EQ(Datei0().size(), 3u);
  // Bis 9 lies beyond the grid, so the save asks for a bis row instead.
  Feld(w_.auswahl().Text8[1], "9");
  QTest::mouseClick(w_.panel->cmdZeileVonBisInRohDatenSpeichern, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Rows{"Bitte BisZeile eingeben"}));
  EXPECT_EQ(Datei0().size(), 3u);
  // A cancel left over from before no longer stops the save.
  AbbruchTage = "Abbrechen";
  Feld(w_.auswahl().Text8[1], "3");
  QTest::mouseClick(w_.panel->cmdZeileVonBisInRohDatenSpeichern, Qt::LeftButton);
  EXPECT_EQ(Datei0().size(), 4u);
}

TEST_F(GapRepairTest, ValueSaveRollsBackOnAnErrorAndACancelKeepsTheFinishedRows) {
  grid().AddItem("\t\t\t" + Tm(T0 + 1800) + "\t\t12\t22\t32", 3);
  grid().AddItem("\t\t\t" + Tm(T0 + 2700) + "\t\t13\t23\t33", 4);
  // The trigger refuses the insert at 00:45, so the save of rows 3 to 4 stores neither row and
  // reports "abgelehnt".
  w_.Raw({"CREATE TRIGGER nein BEFORE INSERT ON S0012 WHEN NEW.Tm = " + Tm(T0 + 2700) +
          " BEGIN SELECT RAISE(ABORT, 'abgelehnt'); END"});
  Feld(w_.auswahl().Text8[0], "3");
  Feld(w_.auswahl().Text8[1], "4");
  QTest::mouseClick(w_.panel->cmdZeileVonBisInRohDatenSpeichern, Qt::LeftButton);
  EXPECT_EQ(Datei0().size(), 3u);
  ASSERT_EQ(w_.meldungen.size(), 1u);
  EXPECT_NE(w_.meldungen[0].find("abgelehnt"), std::string::npos);
  // The grid is left as it was.
  EXPECT_EQ(grid().Rows(), 6);
  EXPECT_EQ(grid().TextMatrix(4, 5), "13");
  w_.Raw({"DROP TRIGGER nein"});
  // A cancel at the second input of the second row: the first row is stored, not the second.
  int fragen = 0;
  // WerteSpeichern for file 0, rows 3 to 4, with a silent message callback and a cancel check that
  // answers yes on its seventh call (1 + 3 + 1 + 2).
  const WerteSpeichernErgebnis e = WerteSpeichern(
      rohdaten, grid(), w_.auswahl().Sammler(), 0, 3, 4, [](const std::string&) {},
      [&] { return ++fragen == 1 + 3 + 1 + 2; });
  // The first row was stored before the cancel, so one row is new and file 0 now holds four.
  EXPECT_TRUE(e.gespeichert);
  EXPECT_EQ(e.neu, 1);
  EXPECT_EQ(Datei0().size(), 4u);
}

TEST_F(GapRepairTest, WholeRowSaveStoresEditedCellsAndRefusesUnknownRows) {
  // Edits row 2's E002 through the in-place editor before saving that single row.
  RawPanelWindow::Doppelklick(grid(), 2, 6);
  w_.panel->txtedit->setText("25,5");
  QTest::keyClick(w_.panel->txtedit, Qt::Key_Return);
  Feld(w_.auswahl().Text8[0], "2");
  Feld(w_.auswahl().Text8[1], "2");
  QTest::mouseClick(w_.panel->cmdZeileSpeichern, Qt::LeftButton);
  // The stored value is the cell text as typed, comma included.
  EXPECT_EQ(Zeilen("SELECT E002 FROM S0012 WHERE SatzNr = 101"), (Rows{"25,5"}));
  // An NR the table does not hold is reported and never inserted.
  grid().SetTextMatrix(3, kSpalteNr, "999");
  Feld(w_.auswahl().Text8[0], "3");
  Feld(w_.auswahl().Text8[1], "3");
  QTest::mouseClick(w_.panel->cmdZeileSpeichern, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Rows{"Fehler beim speichern Zeile 3"}));
  EXPECT_EQ(Datei0().size(), 3u);
  // "Bis Zeile" beyond the grid or no number: nothing is written.
  Feld(w_.auswahl().Text8[1], "4");
  QTest::mouseClick(w_.panel->cmdZeileSpeichern, Qt::LeftButton);
  Feld(w_.auswahl().Text8[1], "x");
  QTest::mouseClick(w_.panel->cmdZeileSpeichern, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Rows{"Fehler beim speichern Zeile 3", "Bitte BisZeile eingeben",
                                "Bitte BisZeile eingeben"}));
  EXPECT_EQ(Datei0().size(), 3u);
}

// "Zeile Speichern" writes a row whole or not at all: a DT that is no date beside E002 55, or
// "abc" in E001 (which must not become 0), keeps the whole row out; the refused cell turns red
// and the message names it.
TEST_F(GapRepairTest, WholeRowSaveWritesARowWholeOrNotAtAll) {
  const Rows vorher = Datei0();
  struct Fall {
    int32_t spalte;
    std::string text;
    std::string feld;
  };
  for (const Fall& f : {Fall{2, "kein Datum", "DT"}, Fall{5, "abc", "E001"}}) {
    SCOPED_TRACE(f.feld);
    w_.meldungen.clear();
    const std::string alt = grid().TextMatrix(2, f.spalte);
    // 55 in E002 is a valid value, so a row that stays unchanged shows the valid cell was held
    // back as well.
    grid().SetTextMatrix(2, 6, "55");
    grid().SetTextMatrix(2, f.spalte, f.text);
    Feld(w_.auswahl().Text8[0], "2");
    Feld(w_.auswahl().Text8[1], "2");
    QTest::mouseClick(w_.panel->cmdZeileSpeichern, Qt::LeftButton);
    EXPECT_EQ(Datei0(), vorher);
    ASSERT_EQ(w_.meldungen.size(), 1u);
    EXPECT_EQ(w_.meldungen[0].rfind(
                  "Fehler beim speichern Zeile 2 : Feld " + f.feld + ": Wert '" + f.text + "'", 0),
              0u)
        << w_.meldungen[0];
    grid().SetRow(2);
    grid().SetCol(f.spalte);
    // The refused cell's back colour becomes 255.
    EXPECT_EQ(grid().CellBackColor(), 255);
    // Puts the old text back so the next case fails only on its own field.
    grid().SetTextMatrix(2, f.spalte, alt);
  }
}

TEST_F(GapRepairTest, WholeRowSaveAddsARowWithoutNrOnlyToMemoryFile0) {
  // A row without Nr, column 1 holding 0 and SatzNr -2, goes in as a new row of file 0.
  grid().AddItem("\t0\t\t" + Tm(T0 + 1800) + "\t-2\t12\t22\t32", 3);
  Feld(w_.auswahl().Text8[0], "3");
  Feld(w_.auswahl().Text8[1], "3");
  QTest::mouseClick(w_.panel->cmdZeileSpeichern, Qt::LeftButton);
  EXPECT_EQ(
      Zeilen("SELECT SatzNr, E001 FROM S0012 WHERE Tm = " + Tm(T0 + 1800) + " AND DateiNr = 0"),
      (Rows{"-2|12"}));
  w_.Laden("01.01.2024", "02.01.2024", 3);
  // The same kind of row with 3 in column 1 is refused in file 3, naming Dateinr=3, and file 3
  // keeps its one row.
  grid().AddItem("\t3\t\t" + Tm(T0 + 2700) + "\t-2\t1\t1\t1", 2);
  Feld(w_.auswahl().Text8[0], "2");
  Feld(w_.auswahl().Text8[1], "2");
  QTest::mouseClick(w_.panel->cmdZeileSpeichern, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen,
            (Rows{"Speichern nicht möglich weil keine vorhandene Zeile und Dateienummer nicht 0 "
                  "ist. (Dateinr=3"}));
  EXPECT_EQ(Zeilen("SELECT * FROM S0012 WHERE DateiNr = 3").size(), 1u);
}

TEST_F(RawPanelToolsTest, TimeJumpSearchScrollsTheFirstMemoryFindingToTheTop) {
  // SatzNr runs 0 to 28 and then 34 upward, a jump at i = 29, which lands on grid row 30. The time
  // steps have no gaps, so the clock message reports none.
  for (int i = 0; i < 60; ++i) w_.Zeile("S0012", 0, T0 + 900 * i, i < 29 ? i : i + 5, {1, 1, 1});
  w_.Laden("01.01.2024", "02.01.2024");
  ASSERT_EQ(grid().Rows(), 61);
  QTest::mouseClick(w_.panel->cmdZeitspruengeSuchen, Qt::LeftButton);
  ASSERT_EQ(w_.meldungen.size(), 2u);
  EXPECT_EQ(w_.meldungen[0], "Keine Zeitsprünge gefunden ");
  EXPECT_EQ(grid().TopRow(), 30);
}

// Readings 460, 470, 480 and 500 of input 1 a quarter hour apart (file 0), the same times
// with other readings in file 1.
class CorrectionTest : public RawPanelToolsTest {
 protected:
  // For each quarter hour, file 0 gets E001 460, 470, 480, 500 and SatzNr 100 to 103, and file 1
  // gets 7 in every input with SatzNr 200 to 203.
  void SetUp() override {
    const double werte[] = {460, 470, 480, 500};
    for (int i = 0; i < 4; ++i) {
      w_.Zeile("S0012", 0, T0 + 900 * i, 100 + i, {werte[i], 5, 6});
      w_.Zeile("S0012", 1, T0 + 900 * i, 200 + i, {7, 7, 7});
    }
    w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
    RawPanelWindow::Klick(grid(), 4, 5);  // Text14: the DT of the 500 row
    // Text8[2] and Text8[3] choose inputs 1 to 1.
    Feld(w_.auswahl().Text8[2], "1");
    Feld(w_.auswahl().Text8[3], "1");
  }
  Rows Eingang1(int datei) {
    return Zeilen("SELECT E001 FROM S0012 WHERE DateiNr = " + std::to_string(datei) +
                  " ORDER BY Tm");
  }
};

TEST_F(CorrectionTest, OlderReadingsJoinTheChosenRowInTheChosenFileOnly) {
  QTest::mouseClick(w_.panel->cmdZaehlerStaendeZurueckRechnen, Qt::LeftButton);
  ASSERT_EQ(w_.meldungen.size(), 1u);
  EXPECT_EQ(w_.meldungen[0].rfind("Repariere ab ", 0), 0u);
  EXPECT_NE(w_.meldungen[0].find(" bei ZStand 500 Erster KorrZStand = 480 Wollen Sie fortfahren?"),
            std::string::npos);
  // The three older readings each get 500 - 480 = 20 added, so the one before the chosen row meets
  // 500.
  EXPECT_EQ(Eingang1(0), (Rows{"480", "490", "500", "500"}));
  EXPECT_EQ(Eingang1(1), (Rows{"7", "7", "7", "7"}));
}

TEST_F(CorrectionTest, MemoryFile1ChosenChangesMemoryFile1) {
  // SatzNr 200 to 203 minus 140 gives 60 to 63; then 203 is set to 100.
  w_.Raw({"UPDATE S0012 SET E001 = SatzNr - 140 WHERE DateiNr = 1"});  // 60, 61, 62, 63
  w_.Raw({"UPDATE S0012 SET E001 = 100 WHERE DateiNr = 1 AND SatzNr = 203"});
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00", 1);
  RawPanelWindow::Klick(grid(), 4, 5);
  Feld(w_.auswahl().Text8[2], "1");
  Feld(w_.auswahl().Text8[3], "1");
  QTest::mouseClick(w_.panel->cmdZaehlerStaendeZurueckRechnen, Qt::LeftButton);
  // The older readings 60, 61, 62 each get 100 - 62 = 38 added, which gives 98, 99, 100; file 0
  // stays unchanged.
  EXPECT_EQ(Eingang1(1), (Rows{"98", "99", "100", "100"}));
  EXPECT_EQ(Eingang1(0), (Rows{"460", "470", "480", "500"}));
}

TEST_F(CorrectionTest, AZeroReadingWrapsTheOlderOnes) {
  w_.Raw({"UPDATE S0012 SET E001 = 0 WHERE SatzNr = 103"});
  QTest::mouseClick(w_.panel->cmdZaehlerStaendeZurueckRechnen, Qt::LeftButton);
  // With 0 as the chosen reading, the older readings come out as 1000000000 - 480 added: 460 gives
  // 999999980.
  EXPECT_EQ(Eingang1(0), (Rows{"999999980", "999999990", "1000000000", "0"}));
}

TEST_F(CorrectionTest, NoEndsTheWalkAndAFailureIsShown) {
  // Inputs 1 to 3 with the answer No: only one question is asked, and nothing changes.
  Feld(w_.auswahl().Text8[3], "3");
  w_.antwort = ui::vbNo;
  QTest::mouseClick(w_.panel->cmdZaehlerStaendeZurueckRechnen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen.size(), 1u);
  EXPECT_EQ(Eingang1(0), (Rows{"460", "470", "480", "500"}));
  // A date before the first row: too few rows.
  w_.meldungen.clear();
  w_.antwort = ui::vbYes;
  // A date before the first row ends in "Fehler in ZurueckRechnen : " and leaves every reading as
  // it was.
  Feld(w_.auswahl().Text14, "01.01.2020");
  QTest::mouseClick(w_.panel->cmdZaehlerStaendeZurueckRechnen, Qt::LeftButton);
  ASSERT_EQ(w_.meldungen.size(), 1u);
  EXPECT_EQ(w_.meldungen[0].rfind("Fehler in ZurueckRechnen : ", 0), 0u);
  EXPECT_EQ(Eingang1(0), (Rows{"460", "470", "480", "500"}));
}

TEST_F(CorrectionTest, MinMaxRemovalCleansTheClickedInputWithinTheShownRows) {
  // Input 2 reads 5 in the first and last rows: values below 5 or above 5 become 0.
  w_.Raw({"UPDATE S0012 SET E002 = 3 WHERE SatzNr = 101",
          "UPDATE S0012 SET E002 = 9 WHERE SatzNr = 102"});
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  RawPanelWindow::Klick(grid(), 2, 6);
  // A right click only writes the two statements; E002 still reads 5, 3, 9, 5.
  QTest::mouseClick(w_.panel->cmdWerteMinUndMaxAngezeigtEntfernen, Qt::RightButton);
  EXPECT_EQ(Zeilen("SELECT E002 FROM S0012 WHERE DateiNr = 0 ORDER BY Tm"),
            (Rows{"5", "3", "9", "5"}));
  const std::string nr1 = grid().TextMatrix(1, 0);
  const std::string nr4 = grid().TextMatrix(4, 0);
  const std::string l = "Update [S0012] set E002 = 0 where   nr >= " + nr1 + " and nr <= " + nr4;
  EXPECT_EQ(Text25(),
            l + " and E002 < 5 and DateiNr = 0\r\n" + l + " and E002 > 5 and DateiNr = 0");
  w_.antwort = ui::vbNo;
  // No cleans only the clicked input: 3 and 9 become 0, and file 1 keeps its 7s because the
  // statements name DateiNr = 0.
  QTest::mouseClick(w_.panel->cmdWerteMinUndMaxAngezeigtEntfernen, Qt::LeftButton);
  EXPECT_EQ(Zeilen("SELECT E002 FROM S0012 WHERE DateiNr = 0 ORDER BY Tm"),
            (Rows{"5", "0", "0", "5"}));
  EXPECT_EQ(Text25(), l + " and E002 > 5 and DateiNr = 0       Ausgeführt");
  EXPECT_EQ(Zeilen("SELECT E002 FROM S0012 WHERE DateiNr = 1 ORDER BY Tm"),
            (Rows{"7", "7", "7", "7"}));
}

TEST_F(CorrectionTest, MinMaxRemovalSkipsAnInputWhoseLastReadingIs0) {
  // With E003 ending in 0, that input is left out and its readings stay 6, 6, 6, 0.
  w_.Raw({"UPDATE S0012 SET E003 = 0 WHERE SatzNr = 103"});
  w_.Laden("01.01.2024 00:00", "01.01.2024 01:00");
  RawPanelWindow::Klick(grid(), 2, 7);
  w_.antwort = ui::vbNo;
  QTest::mouseClick(w_.panel->cmdWerteMinUndMaxAngezeigtEntfernen, Qt::LeftButton);
  EXPECT_EQ(Zeilen("SELECT E003 FROM S0012 WHERE DateiNr = 0 ORDER BY Tm"),
            (Rows{"6", "6", "6", "0"}));
}

TEST_F(CorrectionTest, MinMaxRemovalIsRefusedWithoutNrOrClickedColumn) {
  w_.antwort = ui::vbNo;
  // No with no clicked column stops with a request to click one.
  w_.auswahl().AktSpalteFlex13 = 0;
  QTest::mouseClick(w_.panel->cmdWerteMinUndMaxAngezeigtEntfernen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen.back(), "Bitte erst eine Spalte anklicken");
  // After the sums the last row holds no NR.
  QTest::mouseClick(w_.panel->cmdSummenBerechnen, Qt::LeftButton);
  EXPECT_EQ(grid().TextMatrix(grid().Rows() - 4, kSpalteSatzNr), "Summe");
  w_.antwort = ui::vbYes;
  // Yes is refused because the last grid row after the sums holds no Nr, and E001 stays unchanged.
  QTest::mouseClick(w_.panel->cmdWerteMinUndMaxAngezeigtEntfernen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen.back(), "Erste und letzte Zeile brauchen eine Nr");
  EXPECT_EQ(Eingang1(0), (Rows{"460", "470", "480", "500"}));
}

}  // namespace
}  // namespace orvo
