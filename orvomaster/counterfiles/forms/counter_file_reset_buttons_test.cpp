/*
 * Checks the reset, delete and resize buttons against the meters set up in SetUp, comparing each
 * file with its content before the click. The tests cover where a reset starts, the backup it
 * leaves, and refusal on a No or a bad date. They also cover deletion across tariffs and storage
 * models, and the size a resize run carries from one file to the next.
 */
#include "orvomaster/counterfiles/forms/counter_file_reset_buttons.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>

#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/masterdata/state.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

using testing::T0;

// Inputs 1 and 2: M-Bus meters with RB6 files; 3: a station input's 15-minute series
// "z03a015p.dat"; 4: a virtual meter's ".15p" series.
class CounterFileResetButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w_.Meter(1, 1, "M-Bus");
    w_.Meter(2, 2, "M-Bus");
    w_.Meter(3, 3, "S0012", 0);
    w_.Meter(4, 4, "virtuell", 0);
    for (int lznr : {1, 2}) {
      w_.Datei(RB6_DateiName(DBPath, lznr, 1), orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
    }
    w_.Datei(Station(), orvo::testing::FixtureBytes("00004711.15p"));
    w_.Datei(DBPath + "00000004.15p", orvo::testing::FixtureBytes("00004711.15p"));
    // The contents are captured only after all files exist, so Geaendert compares each click
    // against this state.
    for (const std::string& f : Dateien()) vorher_.push_back(w_.Inhalt(f));
  }

  static std::string Station() { return DatenPath + "S0012\\z03a015p.dat"; }
  static std::vector<std::string> Dateien() {
    return {RB6_DateiName(DBPath, 1, 1), RB6_DateiName(DBPath, 2, 1), Station(),
            DBPath + "00000004.15p"};
  }
  // Which of the four files changed.
  std::vector<bool> Geaendert() const {
    std::vector<bool> g;
    // Dateien() is rebuilt on each pass, and its order matches vorher_.
    for (size_t i = 0; i < Dateien().size(); ++i)
      g.push_back(w_.Inhalt(Dateien()[i]) != vorher_[i]);
    return g;
  }

  testing::MeterListWindow w_;
  ZaehlerDateienRuecksetzTasten tasten_{&w_.fenster, w_.s};
  std::vector<std::string> vorher_;
};

TEST_F(CounterFileResetButtonsTest, ResetStartsAtTheSelectedRowAndTakesRb6AndStationSeries) {
  testing::MeterListWindow::Bild(tasten_, "counter_file_reset_buttons");
  w_.s.Check2->setChecked(true);
  w_.s.MSFlexGrid8->SetRow(2);
  // With T0 at 01.01.2024 00:00, the time 00:15 is T0 + 900, which becomes the newest time left in
  // meter 2's RB6 file.
  w_.s.Text13->setText("01.01.2024 00:15");
  tasten_.cmdRB6Ruecksetzen->click();
  ASSERT_FALSE(w_.meldungen.empty());
  EXPECT_EQ(w_.meldungen[0],
            "Alle RB Dateien ab Zeile 2 vom Datensammler S0012 Halle werden zurückgesetzt! "
            "Wollen Sie fortfahren?");
  // Row 1 lies above the selected row; a meter's ".15p" series is no file of this reset.
  EXPECT_EQ(Geaendert(), (std::vector<bool>{false, true, true, false}));
  std::string rb6 = RB6_DateiName(DBPath, 2, 1);
  // The reset keeps the old RB6 content in a ".sav" file beside it.
  EXPECT_EQ(w_.Inhalt(rb6.substr(0, rb6.size() - 5) + ".sav"), vorher_[1]);
  std::vector<RB6Satz> reihe = orvo::testing::Reihe(w_.Inhalt(rb6));
  ASSERT_FALSE(reihe.empty());
  EXPECT_EQ(reihe.back().Tm, T0 + 900);
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "Fertig mit löschen.");
}

TEST_F(CounterFileResetButtonsTest, NoAnswerOrNoDateChangesNothing) {
  // The date check comes first, so no question is asked and only the error text is recorded.
  w_.s.Text13->setText("kein Datum");
  tasten_.cmdRB6Ruecksetzen->click();
  EXPECT_EQ(w_.meldungen, std::vector<std::string>{"Kein gültiges Datum eingegeben kein Datum"});
  w_.s.Text13->setText("01.01.2024 00:15");
  w_.s.MSFlexGrid8->SetRow(2);
  // With No, both clicks stop after their question. The delete question names input 2 because
  // b.von follows the selected row while Check2 is clear.
  w_.antwort = platform::ui::vbNo;
  tasten_.cmdRB6Ruecksetzen->click();
  tasten_.cmdRB6DateienLoeschen->click();
  EXPECT_EQ(w_.meldungen.back(),
            "RB Datei für Eing 2  am S0012 Halle werden gelöscht! Wollen Sie fortfahren?");
  EXPECT_EQ(Geaendert(), std::vector<bool>(4, false));
  EXPECT_TRUE(w_.Gibt(RB6_DateiName(DBPath, 2, 1)));
}

TEST_F(CounterFileResetButtonsTest, DeletionTakesEveryTariffButNeverADatFile) {
  // Under storage model 1 the run loads the meters as model 6, so a station input's meter
  // names its RB6 file too.
  w_.Datei(RB6_DateiName(DBPath, 1, 2), orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
  FirmenSpMo = 6;
  ZaehlerTyp station;
  // Loading meter 3 under model 6 gives the RB6 name that the run will delete.
  ZaehlerLaden(3, station);
  ASSERT_TRUE(station.DatenDatei.ends_with(".orvo")) << station.DatenDatei;
  w_.Datei(station.DatenDatei, orvo::testing::FixtureBytes("rb6_zuwachs.orvo"));
  FirmenSpMo = 1;
  w_.s.Check2->setChecked(true);
  tasten_.cmdRB6DateienLoeschen->click();
  for (const std::string& weg : {RB6_DateiName(DBPath, 1, 1), RB6_DateiName(DBPath, 1, 2),
                                 RB6_DateiName(DBPath, 2, 1), station.DatenDatei}) {
    EXPECT_FALSE(w_.Gibt(weg)) << weg;
  }
  EXPECT_TRUE(w_.Gibt(Station()));
  // The run restores the storage model it replaced.
  EXPECT_EQ(FirmenSpMo, 1);
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "Fertig mit löschen.");
  // Under a model that keeps the station's series as the data file, it is named, not deleted.
  FirmenSpMo = 4;
  w_.s.Check2->setChecked(false);
  w_.s.MSFlexGrid8->SetRow(3);
  w_.meldungen.clear();
  tasten_.cmdRB6DateienLoeschen->click();
  EXPECT_EQ(w_.meldungen,
            (std::vector<std::string>{
                "RB Datei für Eing 3  am S0012 Halle werden gelöscht! Wollen Sie fortfahren?",
                " Nicht gelöscht : " + Station()}));
  EXPECT_TRUE(w_.Gibt(Station()));
}

TEST_F(CounterFileResetButtonsTest, ResizeKeepsALargerFileAndRaisesTheRestOfTheRun) {
  // Input 3 holds 3000 days; input 5, listed after it, has a 1-day series.
  std::filesystem::remove(platform::fs::ResolvePath(Station()));
  // The file for input 3 of station 12 is rebuilt with 3000 days; the assertion expects a 0
  // result.
  ASSERT_EQ(RB_15pDateiAnlegen(12, 3, 0, T0, 3000, 0), platform::vb::Variant(0));
  w_.Meter(5, 5, "S0012", 0);
  ASSERT_EQ(RB_15pDateiAnlegen(12, 5, 0, T0, 1, 0), platform::vb::Variant(0));
  w_.s.Check2->setChecked(true);
  tasten_.cmdRBDateienGroesseAendern->click();
  Header15p kopf;
  int32_t neu = 0, alt = 0;
  ASSERT_EQ(RB_15pHeaderLesen(Station(), kopf, neu, alt), 0);
  // There are 96 quarter-hours a day, so 3000 days give 288000 values. The 1-day file of input 5
  // is raised to the same size.
  EXPECT_EQ(kopf.AnzWerte, 3000 * 96);
  ASSERT_EQ(RB_15pHeaderLesen(DatenPath + "S0012\\z05a015p.dat", kopf, neu, alt), 0);
  EXPECT_EQ(kopf.AnzWerte, 3000 * 96);
  // Both controls hidden during the run must be visible again afterwards.
  EXPECT_TRUE(tasten_.cmdRBDateienGroesseAendern->isVisibleTo(&w_.fenster));
  EXPECT_TRUE(w_.s.Frame12->isVisibleTo(&w_.fenster));
}

}  // namespace
}  // namespace orvo
