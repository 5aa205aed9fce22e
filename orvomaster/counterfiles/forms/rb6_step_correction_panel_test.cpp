/*
 * Tests the step correction on one shared fixture: input 1 has a jump at T0 + 1800, input 3 reads
 * the same there as before, and input 2 has no meter. They check that the button rewrites only the
 * file with the jump and keeps a .sav copy of it. They also cover dates between records or at the
 * first record, and show that a bad date or a zero first input stops before any file changes.
 */
#include "orvomaster/counterfiles/forms/rb6_step_correction_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"

namespace orvo {
namespace {

using testing::T0;

// The readings 0, 5, `dritter`, 1013.25 at T0 .. T0 + 2700 (records 10 .. 13).
std::string Datei(double dritter) {
  std::string bytes = orvo::testing::FixtureBytes("rb6_zuwachs.orvo");
  // Records 12 and 13 are overwritten, so only the third reading differs between the two inputs'
  // files.
  orvo::testing::SatzSetzen(bytes, 12, {T0 + 1800, dritter});
  orvo::testing::SatzSetzen(bytes, 13, {T0 + 2700, 1013.25});
  return bytes;
}

std::vector<double> Werte(const std::string& bytes) {
  std::vector<double> werte;
  for (const RB6Satz& s : orvo::testing::Reihe(bytes)) werte.push_back(s.Wert);
  return werte;
}

class Rb6StepCorrectionPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Input 1: a jump of 1007.25 at T0 + 1800; input 2: no meter; input 3: no consumption at
    // T0 + 1800 (5 twice).
    for (auto [e, lznr, letzter] : {std::tuple{1, 1, 1012.25}, {3, 3, 5.0}}) {
      AktTolv.Eing[e].lznr = lznr;
      AktTolv.Eing[e].Tarif = 1;
      w_.Datei(RB6_DateiName(DBPath, lznr, 1), Datei(letzter));
    }
    // The routine bounds its loop by Eing.size(), not by AnzEing.
    AktTolv.AnzEing = 3;
  }

  int32_t Korrigiere(int32_t von, int32_t bis, const std::string& datum) {
    return RB6_KorregiereZaehlerStaende(von, bis, platform::vb::Variant(datum));
  }

  testing::MeterListWindow w_;
};

TEST_F(Rb6StepCorrectionPanelTest, AJumpAtTheDateLiftsEveryOlderRecord) {
  Rb6KorrekturTasten tasten(&w_.fenster);
  testing::MeterListWindow::Bild(tasten, "rb6_step_correction");
  tasten.Text14->setText("01.01.2024 00:30");
  tasten.Text8[3]->setText("3");
  tasten.cmdRB6DateienKorregieren->click();
  const std::string erste = RB6_DateiName(DBPath, 1, 1);
  // The jump is 1012.25 - 5 = 1007.25. Older records are lifted by it (0 becomes 1007.25 and 5
  // becomes 1012.25), while record 12 and later keep their readings.
  EXPECT_EQ(Werte(w_.Inhalt(erste)), (std::vector<double>{1007.25, 1012.25, 1012.25, 1013.25}));
  // The file as it was before the correction is kept with ".sav" in place of its last five
  // characters.
  EXPECT_EQ(w_.Inhalt(erste.substr(0, erste.size() - 5) + ".sav"), Datei(1012.25));
  EXPECT_EQ(w_.Inhalt(RB6_DateiName(DBPath, 3, 1)), Datei(5));
  // Input 3 reads 5 at T0 + 1800, the same as the record before, so its file is left as it was and
  // it alone gets the box; input 2 has no meter and gets none.
  EXPECT_EQ(w_.meldungen, std::vector<std::string>{"Eing 3   01.01.2024 00:30 Korr nicht nötig"});
  EXPECT_TRUE(tasten.cmdRB6DateienKorregieren->isVisibleTo(&w_.fenster));
}

TEST_F(Rb6StepCorrectionPanelTest, DatesOffARecordOrAtTheFirstOne) {
  // Between two records: nothing changes, one box per input with a file.
  EXPECT_EQ(Korrigiere(1, 3, "01.01.2024 00:25"), 0);
  // Two boxes are shown, one each for inputs 1 and 3, since input 2 has no meter.
  EXPECT_EQ(w_.meldungen.size(), 2u);
  EXPECT_EQ(w_.Inhalt(RB6_DateiName(DBPath, 1, 1)), Datei(1012.25));
  // At record 10 the routine changes nothing, yet the input counts when its reading differs
  // from the reading before that the last read left (none yet: 0).
  w_.Datei(RB6_DateiName(DBPath, 1, 1), [] {
    std::string bytes = Datei(1012.25);
    orvo::testing::SatzSetzen(bytes, 10, {T0, 4});
    return bytes;
  }());
  w_.meldungen.clear();
  // 4 - 0 is not 0 and position 10 is above 9, so the branch runs and counts the input without
  // showing a box.
  EXPECT_EQ(Korrigiere(1, 1, "01.01.2024 00:00"), 1);
  EXPECT_TRUE(w_.meldungen.empty());
  EXPECT_EQ(Werte(w_.Inhalt(RB6_DateiName(DBPath, 1, 1)))[0], 4);
}

TEST_F(Rb6StepCorrectionPanelTest, NoDateOrNoFirstInputDoesNothing) {
  Rb6KorrekturTasten tasten(&w_.fenster);
  tasten.Text14->setText("");
  tasten.cmdRB6DateienKorregieren->click();
  EXPECT_EQ(w_.meldungen, std::vector<std::string>{"kein gültiges Datum"});
  tasten.Text14->setText("01.01.2024 00:30");
  // "0" gives von 0, so the handler returns before reading Bis or opening any file.
  tasten.Text8[2]->setText("0");
  tasten.cmdRB6DateienKorregieren->click();
  EXPECT_EQ(w_.Inhalt(RB6_DateiName(DBPath, 1, 1)), Datei(1012.25));
}

}  // namespace
}  // namespace orvo
