#include "orvomaster/readings/raw_table_buttons.h"

#include <gtest/gtest.h>

#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QWidget>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Rows = std::vector<std::string>;

// A status label on which the operator presses the cancel button as soon as the run writes
// its first text: every caption from then on reads "Abbrechen".
class CancellingLabel : public PlainStatusLabel {
 public:
  void SetCaption(std::string_view caption) override {
    PlainStatusLabel::SetCaption(armed_ ? "Abbrechen" : caption);
  }
  void Arm() { armed_ = true; }

 private:
  bool armed_ = false;
};

// The selected collector "T7" with meters 11 (input 1) and 13 (input 3), input 2 without one;
// four raw rows a quarter hour apart after kT carry 1, 2 and 3 pulses. Only meter 11 is listed
// in the readings database's zaehler. The panel's widgets are plain widgets; the operator's
// answers and the message boxes shown are recorded.
class RawTableButtonsTest : public ::testing::Test {
 protected:
  static constexpr int32_t kT = 1770000000;

  void SetUp() override {
    TolvTyp& r = b_.record;
    for (int32_t i : {1, 3}) {
      r.Eing[i].lznr = 10 + i;
      r.Eing[i].Tarif = 1;
      r.Eing[i].Zname = "Z" + std::to_string(10 + i);
      b_.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (" + std::to_string(10 + i) +
                ", 'T7', " + std::to_string(i) + ")"});
    }
    ReadingsBasis::Readings({"INSERT INTO zaehler (lznr) VALUES (11)"});
    rohdaten.BeginTrans();
    for (int32_t k = 1; k <= 4; ++k) b_.RawRow(kT + 900 * k, 1, "1", "2", "3");
    rohdaten.CommitTrans();
    AktTolv = r;
    abbrechen_.setVisible(false);
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string&) {
      shown_.push_back(prompt);
      return buttons == ui::vbYesNo ? answer_ : ui::vbOK;
    });
  }
  void TearDown() override { ui::SetMsgBoxAnswerer({}); }

  RohdatenTastenSteuerung Controls(StatusLabel& lbstatus) {
    return {b_.log_grid, lbstatus, einlesen_,   b_.grid,    "zst",
            &bar_,       &grid4_,  &abbrechen_, &erzeugen_, &frame18_};
  }
  // The message texts of the log grid, newest first.
  Rows Lines() const {
    Rows lines;
    for (int32_t r = 1; r < b_.log_grid.Rows(); ++r) {
      if (!b_.log_grid.TextMatrix(r, 1).empty()) lines.push_back(b_.log_grid.TextMatrix(r, 1));
    }
    return lines;
  }
  static Rows Readings() {
    return RawRows(ado_ZStaende,
                   "SELECT lznr, COUNT(*), MAX(zstand) FROM zaehlerstaende GROUP BY lznr");
  }

  ReadingsBasis b_;
  PlainStatusLabel einlesen_;
  // The window's controls, each shown or hidden on its own inside a window never shown.
  QWidget window_;
  QProgressBar bar_{&window_};
  QWidget grid4_{&window_}, abbrechen_{&window_}, erzeugen_{&window_}, frame18_{&window_};
  int answer_ = ui::vbYes;
  Rows shown_;
};

// Yes to the question: each input with a meter is imported into zaehlerstaende, the input
// without one is reported free, an import that fails is reported with its code. The cancel
// button is shown while it runs and hidden at its end; the panel stays hidden.
TEST_F(RawTableButtonsTest, ImportWalksEveryInput) {
  PlainStatusLabel lbstatus;
  RohdatenTastenSteuerung s = Controls(lbstatus);
  cmdImortInZaehlerstaende_Click(s);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0],
            "Bitte sicherstellen, das auch die Richtige Datenbank geöffnet wird. T7 > zst\r\n\r\n"
            "Wollen Sie fortfahren?");
  EXPECT_EQ(Readings(), Rows{"11|4|4"});
  EXPECT_EQ(Lines(), (Rows{"FEHLER Eingang 3 eintragen rc=-1", "Eingang 3 eintragen ",
                           "Eingang 2 Frei ", "Eingang 1 eintragen "}));
  EXPECT_EQ(lbstatus.Caption(), "Fertig");
  EXPECT_TRUE(abbrechen_.isHidden());
  EXPECT_FALSE(erzeugen_.isHidden());
  EXPECT_TRUE(frame18_.isHidden());
}

// No to the question changes nothing; a closed readings database gives one log line and one
// message box naming its connection text without the password, and imports nothing.
TEST_F(RawTableButtonsTest, ImportRefusedOrWithoutReadingsDatabase) {
  PlainStatusLabel lbstatus;
  RohdatenTastenSteuerung s = Controls(lbstatus);
  answer_ = ui::vbNo;
  cmdImortInZaehlerstaende_Click(s);
  EXPECT_EQ(shown_.size(), 1u);
  EXPECT_EQ(Readings(), Rows{});
  EXPECT_EQ(Lines(), Rows{});

  answer_ = ui::vbYes;
  shown_.clear();
  ado_ZStaende.Close();
  ado_ZStaende.SetConnectionString(
      "DRIVER={MySQL ODBC 5.1 Driver}; DATABASE=zst; SERVER=127.0.0.1; UID=orvo; PWD=kqv275");
  cmdImortInZaehlerstaende_Click(s);
  ASSERT_EQ(shown_.size(), 2u);
  EXPECT_EQ(shown_[1].rfind("Keine Verbindung zur Zählerstände DB", 0), 0u);
  EXPECT_NE(shown_[1].find("UID=orvo"), std::string::npos);
  EXPECT_EQ(shown_[1].find("kqv275"), std::string::npos);
  const std::string log = b_.LogText();
  EXPECT_NE(log.find("Keine Verbindung zur Zählerstände DB"), std::string::npos);
  EXPECT_EQ(log.find("kqv275"), std::string::npos);
  EXPECT_EQ(Lines(), Rows{});
  EXPECT_TRUE(abbrechen_.isHidden());
  EXPECT_FALSE(frame18_.isHidden());
}

// The cancel on lbstatus ends the walk after the running input (whose importer has seen it
// too and written nothing); the inputs after it are not reached, and the buttons are put back
// as at a normal end.
TEST_F(RawTableButtonsTest, ImportStopsAfterTheCancelledInput) {
  CancellingLabel lbstatus;
  lbstatus.Arm();
  RohdatenTastenSteuerung s = Controls(lbstatus);
  cmdImortInZaehlerstaende_Click(s);
  EXPECT_EQ(Lines(), (Rows{"Abgebrochen bei Eingang 1 eintragen ", "Eingang 1 eintragen "}));
  EXPECT_EQ(Readings(), Rows{});
  EXPECT_TRUE(abbrechen_.isHidden());
  EXPECT_FALSE(erzeugen_.isHidden());
}

// "Zaehlerstaende schreiben": the new raw rows of input 1 go into its counter file and the
// span written is reported; input 2 is passed over silently; input 3, read up to its last raw
// row already, reports no data with its last read time.
TEST_F(RawTableButtonsTest, WriteReadsRawRowsIntoCounterFiles) {
  CollectorBasis::CounterFile(11, 1, kT - 86400, kT, 100);
  AktTolv.Eing[1].PeakLastReadTm = kT;
  AktTolv.Eing[1].PeakLastReadZStand = 100;
  AktTolv.Eing[3].PeakLastReadTm = kT + 3600;
  PlainStatusLabel lbstatus;
  RohdatenTastenSteuerung s = Controls(lbstatus);
  cmdZaehlerstaendeAusTolvTabelleeintragen_Click(s);

  double wert = 0;
  int32_t tm = 0;
  ASSERT_EQ(RB6_LetztenWertLesen(11, wert, tm, 1), 0);
  EXPECT_EQ(tm, kT + 3600);
  EXPECT_DOUBLE_EQ(wert, 104);
  EXPECT_EQ(AktTolv.Eing[1].PeakLastReadTm, kT + 3600);
  int32_t vorher = kT, nachher = kT + 3600, letzte = kT + 3600;
  const Rows lines = Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "T7 Eing. 3 Keine Daten in der Rohdatentabelle ab " +
                          platform::vb::CStr(TmToDate(letzte)) + "rc=-1");
  EXPECT_EQ(lines[1], "T7 Eing. 1 Fertig schreiben von  " + platform::vb::CStr(TmToDate(vorher)) +
                          " bis " + platform::vb::CStr(TmToDate(nachher)));
  EXPECT_EQ(lines[2], "T7 Eing. 1 Rohdaten gelesen : 4");
  EXPECT_EQ(lbstatus.Caption(), "Fertig");
  EXPECT_EQ(einlesen_.Caption(), "Fertig mit Zählerstände einlesen");
  EXPECT_TRUE(bar_.isHidden());
  EXPECT_TRUE(grid4_.isHidden());
}

// The second button's own file rule: input 70 reads column E006 of memory file 4, input 40
// column E040 of memory file 0 (no rule for inputs 33 to 64).
TEST_F(RawTableButtonsTest, WriteTakesTheFileOfTheInputRange) {
  testing::CreateRawTable("T8", 70, false);
  const auto raw = [](int32_t datei, const std::string& column, int32_t tm, int32_t value) {
    rohdaten.Execute("INSERT INTO T8 (TM, MEZ, DateiNr, " + column + ", Databox_ID) VALUES (" +
                     std::to_string(tm) + ", 1, " + std::to_string(datei) + ", " +
                     std::to_string(value) + ", 0)");
  };
  for (int32_t k = 1; k <= 2; ++k) {
    raw(4, "E006", kT + 900 * k, 5);
    raw(0, "E006", kT + 900 * k, 50);
    raw(0, "E040", kT + 900 * k, 3);
    raw(6, "E008", kT + 900 * k, 30);
  }
  TolvTyp r;
  r.iername = "T8";
  r.HS_AnzDateien = 7;
  r.AnzEing = 70;
  for (int32_t i : {40, 70}) {
    r.Eing[i].lznr = 100 + i;
    r.Eing[i].Tarif = 1;
    r.Eing[i].PeakLastReadTm = kT;
    CollectorBasis::CounterFile(100 + i, 1, kT - 86400, kT, 0);
  }
  AktTolv = r;
  PlainStatusLabel lbstatus;
  RohdatenTastenSteuerung s = Controls(lbstatus);
  cmdZaehlerstaendeAusTolvTabelleeintragen_Click(s);
  for (const auto& [lznr, expected] : {std::pair{140, 6.0}, std::pair{170, 10.0}}) {
    double wert = 0;
    int32_t tm = 0;
    ASSERT_EQ(RB6_LetztenWertLesen(lznr, wert, tm, 1), 0);
    EXPECT_DOUBLE_EQ(wert, expected) << lznr;
    EXPECT_EQ(tm, kT + 1800) << lznr;
  }
}

}  // namespace
}  // namespace orvo
