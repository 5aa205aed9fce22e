/*
 * Tests the corrections' buttons of the raw-data panel against the raw tables in rohdaten. Each
 * test first refuses or loads a period through the window helper and fills the selection fields.
 * It then clicks a button and compares two things: the messages gathered in w_.meldungen and the
 * table rows read back as "DateiNr|E001|E002|E003" texts. The collector and memory file recorded
 * by the period load decide which table and file change, even after the test picks another
 * collector.
 */
#include "orvomaster/rawtools/forms/raw_corrections_panel.h"

#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/rawtools/forms/plausibility_checks_panel.h"
#include "orvomaster/rawtools/forms/raw_viewer_tools.h"
#include "orvomaster/rawtools/forms/testing/raw_panel_window.h"
#include "orvomaster/rawtools/gap_tools.h"
#include "orvomaster/rawtools/raw_corrections.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::T0;
using Texte = std::vector<std::string>;

// The raw-data panel with all its tools; S0012 holds in file 0 the rows T0 - 900
// to T0 + 1800 (E001 10, 50, 20, 30, 40; E002 and E003 2) and in file 1 one row at T0; S0013
// one row at T0.
class RawCorrectionsPanelTest : public ::testing::Test {
 protected:
  RawCorrectionsPanelTest()
      : werkzeuge_(*w_.panel, w_.fenster),
        pruefung_(*werkzeuge_.pruefung),
        korrektur_(*werkzeuge_.korrektur) {
    // The collector current while the period loads; the first test later switches AktTolv to
    // TolvListe[2] and still expects S0012 to change.
    AktTolv = TolvListe[1];
    const double e1[] = {10, 50, 20, 30, 40};
    // k = 0 gives TM T0 - 900 and NR 1, k = 2 gives TM T0 + 900 and NR 3; E002 and E003 are 2 in
    // every row.
    for (int32_t k = 0; k < 5; ++k) w_.Zeile("S0012", 0, T0 + 900 * (k - 1), k + 1, {e1[k], 2, 2});
    w_.Zeile("S0012", 1, T0, 1, {7, 7, 7});
    w_.Zeile("S0013", 0, T0, 1, {50, 50, 50});
  }
  static Texte Werte(const std::string& tabelle) {
    // Ordered by NR, so the expectations compare the rows of both files and both tables in a fixed
    // order.
    return RawRows(rohdaten, "SELECT DateiNr, E001, E002, E003 FROM " + tabelle + " ORDER BY NR");
  }
  void Setzen(QLineEdit* feld, const std::string& text) {
    feld->setText(QString::fromStdString(text));
  }

  testing::RawPanelWindow w_;
  RohdatenWerkzeuge werkzeuge_;
  PruefWerkzeuge& pruefung_;
  KorrekturWerkzeuge& korrektur_;
};

TEST_F(RawCorrectionsPanelTest, TheListGoesToTheTableTheGridShowsAfterAnotherCollectorWasChosen) {
  w_.Laden("31.12.2023", "02.01.2024");
  ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
  testing::RawPanelWindow::Klick(grid, 2, 5);
  // Mouse-up wrote "14" and "38"; the operator types the grid column of E001.
  Setzen(w_.auswahl().Text8[2], "5");
  Setzen(w_.auswahl().Text8[3], "5");
  // Checks the rows with E001 as both first and last input; one error is found, and the list row
  // names E001 with the value 10.
  QTest::mouseClick(pruefung_.cmdMBusDatenPruefen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Texte{"5 Zeilen geprüft Fehler : 1\r\n"}));
  ui::FlexGrid& liste = *w_.panel->MSFlexGrid17;
  ASSERT_EQ(liste.Rows(), 2);
  EXPECT_EQ(liste.TextMatrix(1, 1), "E001");
  EXPECT_EQ(liste.TextMatrix(1, 3), "10");
  testing::MeterListWindow::Bild(*w_.panel, "raw_corrections_panel");

  // The collector list chooses S0013.
  w_.zeile = 2;
  AktTolv = TolvListe[2];
  w_.meldungen.clear();
  QTest::mouseClick(w_.panel->cmdAenderungenAusfuehren, Qt::LeftButton);
  // The change goes into S0012, the table of the period load: its second row turns from 50 to 10
  // and S0013 keeps 50.
  EXPECT_EQ(w_.meldungen, (Texte{"1 Änderung weren durchgeführt!\r\n", "1 Werte korregiert"}));
  EXPECT_EQ(Werte("S0012").at(1), "0|10|2|2");
  EXPECT_EQ(Werte("S0013"), (Texte{"0|50|50|50"}));
  EXPECT_EQ(w_.panel->Text25->toPlainText().toStdString().find(" update S0012"), 0u);
}

TEST_F(RawCorrectionsPanelTest, MultiplicationOfTheShownPeriodAndFileOnly) {
  korrektur_.cmdRohdatenMultiplizieren_Click();
  EXPECT_EQ(w_.meldungen, (Texte{kKeinZeitraumGeladen}));
  w_.Laden("31.12.2023", "02.01.2024");
  w_.meldungen.clear();
  // "abc" as "Von Row" is refused first with kPeriodeFehlt, then the factor "0,5x" with its own
  // message, and the table keeps 50.
  Setzen(w_.auswahl().Text14, "abc");
  Setzen(w_.auswahl().Text23, "3");
  QTest::mouseClick(korrektur_.cmdRohdatenMultiplizieren, Qt::LeftButton);
  Setzen(w_.auswahl().Text14, "2");
  Setzen(korrektur_.Text8_4, "0,5x");
  QTest::mouseClick(korrektur_.cmdRohdatenMultiplizieren, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Texte{kPeriodeFehlt, "Faktor ist keine Zahl : 0,5x"}));
  EXPECT_EQ(Werte("S0012").at(1), "0|50|2|2");

  w_.meldungen.clear();
  Setzen(korrektur_.Text8_4, "0,5");
  // Inputs 2 to 3 are E002 and E003; the statement covers TM T0 to T0 + 900 of file 0 only, so
  // rows NR 2 and NR 3 halve from 2 to 1 and file 1 keeps 7.
  Setzen(w_.auswahl().Text8[2], "2");
  Setzen(w_.auswahl().Text8[3], "3");
  QTest::mouseClick(korrektur_.cmdRohdatenMultiplizieren, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen,
            (Texte{"Datenänderung an sehr vielen Daten! Möchten Sie fortfahren?\r\n\r\n UPDATE "
                   "S0012 SET S0012.E002 = [E002]*0,5 WHERE ((((S0012.TM)>=" +
                   std::to_string(T0) + ") AND (S0012.TM)<=" + std::to_string(T0 + 900) +
                   ") AND ((S0012.DATEINR)=0));"}));
  EXPECT_EQ(Werte("S0012"),
            (Texte{"0|10|2|2", "0|50|1|1", "0|20|1|1", "0|30|2|2", "0|40|2|2", "1|7|7|7"}));
  EXPECT_EQ(w_.panel->MSFlexGrid13->TextMatrix(2, 6), "1");  // the grid read again
}

TEST_F(RawCorrectionsPanelTest, OverflowRemovalNeedsAPeriodLoad) {
  // Every row of S0012 gets the largest 32-bit value before the button is first clicked without a
  // load.
  rohdaten.Execute("UPDATE S0012 SET E001 = 2147483647");
  korrektur_.cmdAlleMBusSpalteZuHoheWerte_Click();
  EXPECT_EQ(w_.meldungen, (Texte{kKeinZeitraumGeladen}));
  w_.Laden("31.12.2023", "02.01.2024");
  QTest::mouseClick(korrektur_.cmdAlleMBusSpalteZuHoheWerte, Qt::LeftButton);
  // The table has no E008: the first statement stops with the engine's message.
  ASSERT_EQ(w_.meldungen.size(), 2u);
  EXPECT_NE(w_.meldungen[1].find("E008"), std::string::npos) << w_.meldungen[1];
}

}  // namespace
}  // namespace orvo
