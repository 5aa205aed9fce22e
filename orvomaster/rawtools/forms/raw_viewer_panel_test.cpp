/*
 * Tests the raw-data viewer's buttons on a test window with its own raw database: opening the
 * panel, a period delete, row blanking, the impulse display and the CSV export. Before each test,
 * the fixture writes the rohdaten rows and sets up the current collector. The buttons are pressed
 * by QTest mouse clicks or by calling their handlers directly, and the message texts are collected
 * in w_.meldungen.
 */
#include "orvomaster/rawtools/forms/raw_viewer_panel.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/rawtools/forms/raw_viewer_impulses.h"
#include "orvomaster/rawtools/forms/testing/raw_panel_window.h"
#include "orvomaster/rawtools/raw_viewer.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::T0;
using Texte = std::vector<std::string>;

// The raw-data panel with the viewer's buttons and the impulse display; S0012 selected with
// two memory files ("Zaehler" last read 01.01.2024 00:30, "Analog"), rows of files 0 and 1
// from T0 - 900 to T0 + 900, and MinMaxTm rows of S0012 and S0013.
class RawViewerPanelTest : public ::testing::Test {
 protected:
  // The members are built in declaration order: w_ first, then impulse_ on its window and anzeige_
  // on its panel.
  RawViewerPanelTest() : impulse_(&w_.fenster), anzeige_(*w_.panel, impulse_) {
    // The raw tables are set up before the fixture writes any rows.
    ADO_RohdatenbankUpdate(rohdaten, true);
    // File 0 is last read at T0 + 1800, which the opening test expects as the proposed bis.
    TolvTyp& s = TolvListe[1];
    s.HS_AnzDateien = 2;
    s.HS_Datei[0].HS_DName = "Zaehler";
    s.HS_Datei[0].HS_PosLastReadTm = T0 + 1800;
    s.HS_Datei[1].HS_DName = "Analog";
    AktTolv = s;
    for (int32_t datei : {0, 1}) {
      // Each file gets three rows, at T0 - 900, T0 and T0 + 900, with SatzNr 1, 2 and 3 (k + 2 for
      // k from -1 to 1): six rows in all.
      for (int32_t k = -1; k <= 1; ++k) w_.Zeile("S0012", datei, T0 + 900 * k, k + 2, {1, 2, 3});
    }
    // MinMaxTm is reset to exactly two rows, so a delete's effect on it can be counted.
    rohdaten.Execute("DELETE FROM MinMaxTm");
    rohdaten.Execute("INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('S0012', 0)");
    rohdaten.Execute("INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('S0013', 0)");
  }
  static Texte Zeilen() {
    // Each row reads "DateiNr|SatzNr", ordered by file and then by time.
    return RawRows(rohdaten, "SELECT DateiNr, SatzNr FROM S0012 ORDER BY DateiNr, Tm");
  }
  static Texte MinMax() { return RawRows(rohdaten, "SELECT Tabelle FROM MinMaxTm"); }
  void Periode(const std::string& von, const std::string& bis) {
    w_.panel->Text2[5]->setText(QString::fromStdString(von));
    w_.panel->Text2[6]->setText(QString::fromStdString(bis));
  }

  testing::RawPanelWindow w_;
  Frame16 impulse_;
  RohdatenBetrachter anzeige_;
};

TEST_F(RawViewerPanelTest, OpeningFillsTheMemoryFilesAndProposesThePeriodOnce) {
  anzeige_.cmdDatenVomTolv_Click();
  EXPECT_TRUE(w_.panel->isVisible());
  EXPECT_EQ(w_.panel->title().toStdString(), "Rohdaten S0012");
  ui::FlexGrid& dateien = *w_.panel->MSFlexGrid12;
  // The three rows are the header, Zaehler and Analog.
  EXPECT_EQ(dateien.Rows(), 3);
  EXPECT_EQ(dateien.TextMatrix(2, 0), "Analog [1]");
  const std::string bis = w_.Text(w_.panel->Text2[6]);
  EXPECT_EQ(PeriodenGrenze(bis), T0 + 1800) << bis;
  EXPECT_EQ(w_.Text(w_.panel->Text2[5]), bis);
  testing::MeterListWindow::Bild(*w_.panel, "raw_viewer_panel");
  // A "bis" that holds a date stays.
  Periode("", "02.01.2024");
  // The list is refreshed by a click before the panel is opened again, and that second opening
  // must keep the dated bis and the empty von.
  QTest::mouseClick(anzeige_.cmdHS_Info_aus_Hauptspeicher, Qt::LeftButton);
  anzeige_.cmdDatenVomTolv_Click();
  EXPECT_EQ(w_.Text(w_.panel->Text2[6]), "02.01.2024");
  EXPECT_EQ(w_.Text(w_.panel->Text2[5]), "");
  QTest::mouseClick(anzeige_.cmdHS_AnzeigenZurueck, Qt::LeftButton);
  EXPECT_FALSE(w_.panel->isVisible());
}

TEST_F(RawViewerPanelTest, PeriodDeleteFromVonInTheChosenFile) {
  anzeige_.cmdDatenVomTolv_Click();
  // Row 1 is file 0.
  w_.panel->MSFlexGrid12->SetRow(1);
  Periode("01.01.2024 00:00", "");
  // The first answer (Yes) confirms the delete, and the second (No) limits it to the chosen file.
  std::vector<int> antworten = {ui::vbYes, ui::vbNo};
  ui::SetMsgBoxAnswerer([&](const std::string& text, int, const std::string&) {
    w_.meldungen.push_back(text);
    const int a = antworten.front();
    antworten.erase(antworten.begin());
    return a;
  });
  int auswahlen = 0;
  anzeige_.MSFlexGrid1_Click = [&] { ++auswahlen; };
  QTest::mouseClick(anzeige_.cmdLoeschenAusRohdaten, Qt::LeftButton);
  // The question text is compared exactly, including its CRLF line breaks and the empty bis.
  EXPECT_EQ(w_.meldungen, (Texte{"S0012 : Alle Daten aus S0012  Zaehler [0]]\r\n\r\nvon 01.01.2024 "
                                 "00:00\r\nbis \r\n\r\n werden gelöscht Wollen Sie fortfahren?",
                                 kAlleDateienFrage}));
  // File 0 loses its rows from T0 on (SatzNr 2 and 3), while file 1 keeps all three of its rows.
  EXPECT_EQ(Zeilen(), (Texte{"0|1", "1|1", "1|2", "1|3"}));
  // The deleted collector's MinMaxTm row is gone, and S0013's row stays.
  EXPECT_EQ(MinMax(), (Texte{"S0013"}));
  EXPECT_EQ(auswahlen, 1);
}

TEST_F(RawViewerPanelTest, PeriodDeleteWithBothBoundsZeroDeletesNothingAndSaysSo) {
  anzeige_.cmdDatenVomTolv_Click();
  // Both dates give bounds of 0 or less. The confirmation passes, so the second message is
  // kKeinZeitraum and no row is deleted.
  Periode("01.01.1960", "02.01.1960");
  QTest::mouseClick(anzeige_.cmdLoeschenAusRohdaten, Qt::LeftButton);
  ASSERT_EQ(w_.meldungen.size(), 2u);
  EXPECT_EQ(w_.meldungen[1], kKeinZeitraum);
  EXPECT_EQ(Zeilen().size(), 6u);
  EXPECT_EQ(MinMax().size(), 2u);
  // Without any date nothing is asked.
  w_.meldungen.clear();
  Periode("", "x");
  QTest::mouseClick(anzeige_.cmdLoeschenAusRohdaten, Qt::LeftButton);
  EXPECT_TRUE(w_.meldungen.empty());
}

TEST_F(RawViewerPanelTest, RowBlankingFromTheGridsClicksAndItsRefusal) {
  // Laden fills MSFlexGrid13 with the period; the click on row 2, column 6 then puts 2 into
  // Text8[0].
  w_.Laden("31.12.2023", "02.01.2024");
  ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
  testing::RawPanelWindow::Klick(grid, 2, 6);
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[0]), "2");
  const std::string nr = grid.TextMatrix(2, 0);
  QTest::mouseClick(anzeige_.cmdLoeschenVonBisZeile, Qt::LeftButton);
  // Only row 2's cells in columns 4 and 5 are blanked. Its time in column 3 and the other rows
  // stay.
  EXPECT_EQ(grid.TextMatrix(2, 5), "");
  EXPECT_EQ(grid.TextMatrix(2, 4), "");
  EXPECT_EQ(grid.TextMatrix(2, 3), std::to_string(T0));
  EXPECT_EQ(grid.TextMatrix(1, 5), "1");
  // Text25 holds LF line breaks, which are turned back into CRLF before the comparison. The DELETE
  // covers only row 2's Nr in file 0.
  EXPECT_EQ(
      w_.panel->Text25->toPlainText().replace("\n", "\r\n").toStdString(),
      "DELETE FROM S0012\r\n WHERE Nr >=  " + nr + " AND Nr <= " + nr + "\r\n AND DateiNr = 0");
  // The database still holds all six rows.
  EXPECT_EQ(Zeilen().size(), 6u);
  // A row beyond the table is refused; the fields take the grid's selection.
  w_.auswahl().Text8[1]->setText("9");
  QTest::mouseClick(anzeige_.cmdLoeschenVonBisZeile, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Texte{kZeileVonBis}));
  EXPECT_EQ(w_.Text(w_.auswahl().Text8[1]), "2");
  EXPECT_EQ(grid.TextMatrix(3, 5), "1");
}

TEST_F(RawViewerPanelTest, ImpulsesAndExportFromThePeriod) {
  anzeige_.cmdDatenVomTolv_Click();
  // The period is the quarter hour that starts at T0.
  Periode("01.01.2024 00:00", "01.01.2024 00:15");
  QTest::mouseClick(anzeige_.cmdImpulseAnzeigen, Qt::LeftButton);
  EXPECT_TRUE(impulse_.isVisible());
  ui::FlexGrid& grid = *impulse_.MSFlexGrid5;
  EXPECT_EQ(grid.TextMatrix(0, 8), "Impulse im Brask");
  EXPECT_EQ(grid.TextMatrix(2, 8), "4");
  testing::MeterListWindow::Bild(impulse_, "raw_viewer_impulses");
  QTest::mouseClick(impulse_.cmdImulseZurueck, Qt::LeftButton);
  EXPECT_FALSE(impulse_.isVisible());

  // The collector's data folder, which its readouts make.
  testing::MeterListWindow::Datei(DatenPath + "S0012\\leer.txt", "");
  QTest::mouseClick(anzeige_.cmdGetExportGrid, Qt::LeftButton);
  // One CSV is expected for each kind, named after the collector and the period's start and end in
  // yyyymmdd_hhmm form.
  for (const char* art : {"_kW_", "_kWh_", "_Imp_", "_ZStand_"}) {
    const std::string datei = DatenPath + "S0012\\S0012" + art + "20240101_0000_20240101_0015.csv";
    EXPECT_TRUE(testing::MeterListWindow::Gibt(datei)) << datei;
  }
}

}  // namespace
}  // namespace orvo
