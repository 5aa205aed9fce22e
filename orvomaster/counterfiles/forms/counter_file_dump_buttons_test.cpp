/*
 * Drives the dump and conversion buttons through a MeterListWindow fixture. The fixture records
 * every message-box text in meldungen, answers each box with antwort, and writes, reads and tests
 * files through Datei, Inhalt and Gibt. Each test clicks a button and checks the questions asked
 * and the files left behind.
 */
#include "orvomaster/counterfiles/forms/counter_file_dump_buttons.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

using testing::T0;

class CounterFileDumpButtonsTest : public ::testing::Test {
 protected:
  testing::MeterListWindow w_;
  // The button panel is built on the fixture's window and shares its controls s.
  ZaehlerDateienUmwandelnTasten tasten_{&w_.fenster, w_.s};
};

TEST_F(CounterFileDumpButtonsTest, DumpWritesTheCsvBesideTheRb6File) {
  testing::MeterListWindow::Bild(tasten_, "counter_file_dump_buttons");
  w_.Meter(1, 1, "M-Bus");
  const std::string rb6 = RB6_DateiName(DBPath, 1, 1);
  // The CSV name swaps the five-character ".orvo" extension for ".csv".
  const std::string csv = rb6.substr(0, rb6.size() - 5) + ".csv";
  w_.Datei(rb6, orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
  w_.s.MSFlexGrid8->SetRow(1);
  // A No answer must leave no CSV; the same click is then repeated with Yes.
  w_.antwort = platform::ui::vbNo;
  tasten_.cmdRBDump->click();
  EXPECT_EQ(w_.meldungen,
            std::vector<std::string>{"Einen Zähler nach " + DBPath + "Z005\\*.csv Exportieren?"});
  EXPECT_FALSE(w_.Gibt(csv));
  w_.antwort = platform::ui::vbYes;
  tasten_.cmdRBDump->click();
  const std::string text = w_.Inhalt(csv);
  EXPECT_TRUE(text.starts_with("Tm;DT;ZStand;TmDiff;Z-Diff\r\n")) << text;
  // The sample half an hour after T0 shows the row layout: Tm, date, the reading 12,25 with a
  // decimal comma, 900 seconds since the previous row, and an increase of 7,25.
  EXPECT_NE(text.find(std::to_string(T0 + 1800) + ";01.01.2024 00:30:00;12,25;900;7,25;\r\n"),
            std::string::npos)
      << text;
}

TEST_F(CounterFileDumpButtonsTest, ConversionStartsEachMeterAtItsOwnRb6File) {
  // Inputs 1 and 2 of S0012 hold the series 250, 300, 450, 100 ending at T0 + 900 .. T0 + 3600.
  // Meter 1's RB6 file already reaches T0 + 2700; meter 2 has none and takes every sample.
  w_.Meter(1, 1, "S0012", 0);
  // Both meters sit on station S0012, and each row number doubles as its input number.
  w_.Meter(2, 2, "S0012", 0);
  for (int e : {1, 2}) {
    w_.Datei(DatenPath + "S0012\\z0" + std::to_string(e) + "a015p.dat",
             orvo::testing::FixtureBytes("00004711.15p"));
  }
  const std::string erste = RB6_DateiName(DBPath, 1, 0);
  w_.Datei(erste, orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
  // A ticked Check2 makes the run take every row and ask the "Alle" question.
  w_.s.Check2->setChecked(true);
  tasten_.cmdErzeugeRB6ausRBDateien->click();
  EXPECT_EQ(w_.meldungen.front(), "Alle Zähler nach RB6 Exportieren?");
  // Nothing of meter 1's series lies after its file's end but the newest sample, which stays
  // for the next conversion.
  EXPECT_EQ(orvo::testing::Reihe(w_.Inhalt(erste)),
            orvo::testing::Reihe(orvo::testing::FixtureBytes("rb6_zuwachs.orvo")));
  std::vector<int32_t> zeiten;
  for (const RB6Satz& s : orvo::testing::Reihe(w_.Inhalt(RB6_DateiName(DBPath, 2, 0)))) {
    zeiten.push_back(s.Tm);
  }
  ASSERT_FALSE(zeiten.empty());
  EXPECT_LE(zeiten.front(), T0 + 900);
  // The newest sample at T0 + 3600 is held back, so meter 2's new file ends at T0 + 2700.
  EXPECT_EQ(zeiten.back(), T0 + 2700);
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "Fertig");
}

TEST_F(CounterFileDumpButtonsTest, GapFillingAndTheEndTimeSearch) {
  AktTolv.iername = "S0012";
  AktTolv.AnzEing = 1;
  AktTolv.KNOTENADR = "0012";
  const std::string serie = DatenPath + "S0012\\z01a015p.dat";
  w_.Datei(serie, orvo::testing::FixtureBytes("00004711.15p"));
  w_.s.Text13->setText("01.01.2024 03:00");
  // Filling up to 03:00 moves the series' newest time to T0 + 3 hours.
  tasten_.cmdRB_Auffuellen->click();
  Header15p kopf;
  int32_t neu = 0, alt = 0;
  ASSERT_EQ(RB_15pHeaderLesen(serie, kopf, neu, alt), 0);
  EXPECT_EQ(neu, T0 + 3 * 3600);
  // The search writes nothing; an empty date field gets "1.1.1970".
  const std::string vorher = w_.Inhalt(serie);
  w_.s.Text13->setText("");
  tasten_.cmRB_Datei_Erzeugen->click();
  EXPECT_EQ(w_.s.Text13->text().toStdString(), "1.1.1970");
  EXPECT_EQ(w_.Inhalt(serie), vorher);
}

}  // namespace
}  // namespace orvo
