/*
 * Checks the maintenance tools against raw tables on the embedded engine, with scripted message
 * boxes. The fixture records each question and its buttons and answers by matching the start of
 * the text, so tests can assert the exact order of questions and the rows left in S0012 and S0013.
 * S0099 sits in the grid without a table, so every tool that walks all rows ends with it in the
 * closing message. SummerWinterShiftTest rebuilds the tables around this year's switch Sunday and
 * wires a log grid for the shift's lines.
 */
#include "orvomaster/rawtools/forms/collector_maintenance_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/file_dialogs.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/collector_maintenance.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;
using orvo::testing::T0;

// Mandant 005 with the collectors S0012 and S0013 (raw tables on the embedded engine) and
// S0099 (listed, without a raw table) in the collector grid, S0012 selected; the maintenance
// on the grid, the date fields and the status line. Questions are answered by their first
// words (Yes unless told), every box's text kept.
class CollectorMaintenanceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::FlexGrid& grid = *w_.s.MSFlexGrid1;
    // Four rows: the header, S0012 in row 1 from the window, and S0013 and S0099 set here.
    grid.SetRows(4);
    grid.SetTextMatrix(2, 1, "S0013");
    grid.SetTextMatrix(3, 1, "S0099");
    grid.SetRow(1);
    // TolvListe is sized to the grid so every row index has an entry; AktTolv takes entry 1.
    TolvListe.resize(4);
    AktTolv = TolvListe[1];
    testing::CreateRawTable("S0012", 2, false);
    testing::CreateRawTable("S0013", 2, false);
    // One MINMAXTM row for S0012 lets tests see whether a tool empties or keeps the table.
    w_.Raw({"CREATE TABLE MINMAXTM (Tabelle TEXT(50), DateiNr LONG, MaxTm LONG)",
            "INSERT INTO MINMAXTM (Tabelle, DateiNr, MaxTm) VALUES ('S0012', 0, 2)"});
    // S0012 has rows a quarter hour before, at and after T0, while S0013 has none at T0; E001 is
    // tm/900.
    for (int32_t tm : {T0 - 900, T0, T0 + 900}) Zeile("S0012", 0, tm, tm / 900);
    for (int32_t tm : {T0 - 900, T0 + 900}) Zeile("S0013", 0, tm, tm / 900);
    text20_.setText("01.01.2024 00:00");
    pflege_.MSFlexGrid1 = &grid;
    pflege_.Text20 = &text20_;
    pflege_.Text9 = &text9_;
    pflege_.Check2 = w_.s.Check2;
    pflege_.lbStatus = w_.s.lbstatus;
    pflege_.ListeNeuLaden = [this] { ++neuGeladen_; };
    // The first prefix in map order that matches wins; unmatched boxes answer Yes to YesNo and OK
    // to the rest.
    ui::SetMsgBoxAnswerer([this](const std::string& text, int knoepfe, const std::string&) {
      fragen_.push_back(text);
      knoepfe_.push_back(knoepfe);
      for (const auto& [anfang, antwort] : antworten_) {
        if (text.rfind(anfang, 0) == 0) return antwort;
      }
      // Masking with 7 keeps only the button group, so flags such as vbCritical do not change the
      // default answer.
      return (knoepfe & 7) == ui::vbYesNo ? ui::vbYes : ui::vbOK;
    });
  }

  void Zeile(const std::string& tabelle, int32_t dateiNr, int32_t tm, double e1) {
    w_.Raw({"INSERT INTO " + tabelle + " (TM, DateiNr, SatzNr, E001, E002) VALUES (" +
            std::to_string(tm) + ", " + std::to_string(dateiNr) + ", 1, " + std::to_string(e1) +
            ", 0)"});
  }
  // Rows as Tm|DateiNr|SatzNr strings in time order, the form the expectations use.
  std::vector<std::string> Zeilen(const std::string& tabelle) {
    return RawRows(rohdaten, "SELECT Tm, DateiNr, SatzNr FROM " + tabelle + " ORDER BY Tm");
  }
  static std::string Tm(int32_t tm) { return std::to_string(tm); }

  testing::MeterListWindow w_;
  QLineEdit text20_{&w_.fenster};
  QLineEdit text9_{&w_.fenster};
  DatensammlerPflege pflege_;
  std::vector<std::string> fragen_;
  std::vector<int> knoepfe_;
  std::map<std::string, int> antworten_;
  int neuGeladen_ = 0;
};

TEST_F(CollectorMaintenanceTest, ResetOfAllKeepsTheRowsUpToTheTimeAndAddsOneFirstRecord) {
  antworten_["Sollen auch die Zähler"] = ui::vbNo;
  pflege_.cmdAlleDatensammlerRuecksetzen_Click();
  EXPECT_EQ(fragen_,
            (std::vector<std::string>{
                "Wollen Sie alle Datensammler [in der Rohdatenbank] auf das Datum : 01.01.2024 "
                "00:00 zurücksetzen?",
                "Solle ein erster Datensatz angelegt werden?. (Verhindert, dass der komplette "
                "Speicher ausgelesen wird)",
                "Sollen auch die Zähler zurückgesetzt werden? (RB und Lumio).",
                "Nicht bearbeitet (siehe Log) : S0099"}));
  // The row at the reset time stays and no first record joins it.
  EXPECT_EQ(Zeilen("S0012"), (std::vector<std::string>{Tm(T0 - 900) + "|0|1", Tm(T0) + "|0|1"}));
  // S0013 had no row at T0, so the reset adds the first record there with SatzNr 0.
  EXPECT_EQ(Zeilen("S0013"), (std::vector<std::string>{Tm(T0 - 900) + "|0|1", Tm(T0) + "|0|0"}));
  // The first record's DT holds the date of the reset time.
  EXPECT_EQ(RawRows(rohdaten, "SELECT DT FROM S0013 WHERE SatzNr = 0"),
            (std::vector<std::string>{"01.01.2024"}));
  EXPECT_TRUE(RawRows(rohdaten, "SELECT * FROM MINMAXTM").empty());
  // One reload, even though S0099 failed.
  EXPECT_EQ(neuGeladen_, 1);
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "Fertig mit Rücksetzen");
}

TEST_F(CollectorMaintenanceTest, ResetOfOneCollectorTakesTheCurrentRowAndEmptiesAllBookkeeping) {
  // The current row is S0013 while AktTolv stays S0012.
  w_.s.MSFlexGrid1->SetRow(2);
  antworten_["Wollen Sie alle"] = ui::vbNo;
  antworten_["Solle ein erster"] = ui::vbNo;
  antworten_["Sollen auch die Zähler"] = ui::vbNo;
  pflege_.cmdAlleDatensammlerRuecksetzen_Click();
  // The question names the selected collector, the reset acts on the grid's current row.
  EXPECT_EQ(fragen_[1],
            "Wollen Sie nur den Datensammler S0012 auf das Datum : 01.01.2024 00:00 "
            "zurücksetzen?");
  // Four questions: all rows, this one, the first record and the counters.
  EXPECT_EQ(fragen_.size(), 4u);
  // The row after the reset time is gone, and No to the first record adds none.
  EXPECT_EQ(Zeilen("S0013"), (std::vector<std::string>{Tm(T0 - 900) + "|0|1"}));
  EXPECT_EQ(Zeilen("S0012").size(), 3u);
  // MINMAXTM is emptied even though only S0013 was reset.
  EXPECT_TRUE(RawRows(rohdaten, "SELECT * FROM MINMAXTM").empty());

  // No to both questions ends the tool; an invalid date ends it first.
  fragen_.clear();
  antworten_["Wollen Sie nur"] = ui::vbNo;
  pflege_.cmdAlleDatensammlerRuecksetzen_Click();
  // Only the two row questions are asked.
  EXPECT_EQ(fragen_.size(), 2u);
  text20_.setText("RücksetzZeit eingeben");
  pflege_.cmdAlleDatensammlerRuecksetzen_Click();
  EXPECT_EQ(fragen_.back(), "Kein gültiges Datum : RücksetzZeit eingeben");
  EXPECT_EQ(Zeilen("S0012").size(), 3u);
  // The invalid date changed nothing and caused no reload.
  EXPECT_EQ(neuGeladen_, 1);
}

TEST_F(CollectorMaintenanceTest, YesAlsoResetsTheMetersCounterFilesKeepingTheirCopies) {
  w_.Meter(2, 1, "M-Bus");
  const std::string rb6 = RB6_DateiName(DBPath, 1, 1);
  const std::string bytes = orvo::testing::FixtureBytes("rb6_zuwachs.orvo");
  w_.Datei(rb6, bytes);
  antworten_["Wollen Sie alle"] = ui::vbNo;
  // The fixture's records lie in 2023; a reset into them cuts the file.
  text20_.setText("01.01.2020 00:00");
  pflege_.cmdAlleDatensammlerRuecksetzen_Click();
  // The cut file differs from the fixture while the .sav beside it holds the original bytes.
  EXPECT_NE(w_.Inhalt(rb6), bytes);
  std::string sav = rb6;
  // The last five characters of the name are replaced by .sav.
  sav.replace(sav.size() - 5, 5, ".sav");
  EXPECT_EQ(w_.Inhalt(sav), bytes);
  // The portal is not open here: it is named, the raw reset stands.
  EXPECT_EQ(fragen_.back(), "Nicht bearbeitet (siehe Log) : Lumio");
  EXPECT_EQ(Zeilen("S0012").size(), 1u);
}

TEST_F(CollectorMaintenanceTest, DeleteBeforeADateCutsEveryCollectorAndNamesTheMissingTable) {
  pflege_.cmdDatenSammlerLoeschenVorDatum_Click();
  EXPECT_EQ(fragen_.front(),
            "Wollen Sie aus allen Datensammler [in der Rohdatenbank] alle Daten vor dem : "
            "01.01.2024 00:00 löschen?");
  EXPECT_EQ(fragen_.back(), "Nicht bearbeitet (siehe Log) : S0099");
  // Rows before the date go and the row at it stays; MINMAXTM keeps its row under this tool.
  EXPECT_EQ(Zeilen("S0012"), (std::vector<std::string>{Tm(T0) + "|0|1", Tm(T0 + 900) + "|0|1"}));
  EXPECT_EQ(Zeilen("S0013"), (std::vector<std::string>{Tm(T0 + 900) + "|0|1"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tabelle FROM MINMAXTM"), (std::vector<std::string>{"S0012"}));
  EXPECT_EQ(neuGeladen_, 1);
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "Fertig mit Rücksetzen");
}

TEST_F(CollectorMaintenanceTest, TheRepairOf8210ComesBeforeTheDateAndTakesThePredecessorByTm) {
  MandantNr = "8210";
  w_.Raw({"DELETE FROM S0012"});
  Zeile("S0012", 0, kReparaturTm - 900, 1);
  Zeile("S0012", 1, kReparaturTm - 100, 7);  // another memory file, between them by NR
  Zeile("S0012", 0, kReparaturTm, 5);
  Zeile("S0012", 0, kReparaturTm + 900, 9);
  text20_.setText("kein Datum");
  // The repair runs although the date is invalid, and S0099's failed repair is still reported on
  // the early exit.
  pflege_.cmdDatenSammlerLoeschenVorDatum_Click();
  EXPECT_EQ(fragen_, (std::vector<std::string>{"Soll die Datenbank 8120 repariert werden?",
                                               "Kein gültiges Datum : kein Datum",
                                               "Nicht bearbeitet (siehe Log) : S0099"}));
  // In memory file 0, the row before kReparaturTm takes its E001 value, 5; the row of memory file
  // 1 between them by time keeps 7.
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tm, E001 FROM S0012 ORDER BY Tm"),
            (std::vector<std::string>{Tm(kReparaturTm - 900) + "|5", Tm(kReparaturTm - 100) + "|7",
                                      Tm(kReparaturTm) + "|5", Tm(kReparaturTm + 900) + "|9"}));
  // The rows of SetUp took the numbers 1 to 3: the predecessor is row 4, not NR - 1.
  EXPECT_NE(w_.LogText().find("UPDATE S0012 SET E001 = 5, E002 = 0 WHERE NR = 4"),
            std::string::npos);
  // No reload, since the tool ended at the date.
  EXPECT_EQ(neuGeladen_, 0);
}

TEST_F(CollectorMaintenanceTest, DeleteFromTheMeterListKeepsTheRowsAtTheCut) {
  text9_.setText("kein Datum");
  pflege_.cmdRohdatenLoeschenab_Click();
  // An invalid Text9 gives this message, without echoing the text.
  EXPECT_EQ(fragen_.back(), "Kein gültiges Datum angegeben.");

  text9_.setText("01.01.2024");
  antworten_["Alle Daten vom"] = ui::vbNo;
  pflege_.cmdRohdatenLoeschenab_Click();
  EXPECT_EQ(fragen_.back(),
            "Alle Daten vom Datensammlern S0012 ab dem 01.01.2024 werden gelöscht! Wollen Sie "
            "fortfahren?");
  // The delete question carries the critical icon with No as default.
  EXPECT_EQ(knoepfe_.back(), ui::vbYesNo | ui::vbCritical | ui::vbDefaultButton2);
  // No leaves all three rows.
  EXPECT_EQ(Zeilen("S0012").size(), 3u);

  antworten_.clear();
  pflege_.cmdRohdatenLoeschenab_Click();
  // Rows before the date go and the rows at and after it stay.
  EXPECT_EQ(Zeilen("S0012"), (std::vector<std::string>{Tm(T0) + "|0|1", Tm(T0 + 900) + "|0|1"}));
  // S0013 is untouched when Check2 is clear.
  EXPECT_EQ(Zeilen("S0013").size(), 2u);
  const std::string status = w_.s.lbstatus->text().toStdString();
  // Only the prefix and the suffix are checked, since the measured time varies.
  EXPECT_EQ(status.rfind("Fertig mit löschen in ", 0), 0u) << status;
  EXPECT_EQ(status.substr(status.size() - 4), " sec");

  w_.s.Check2->setChecked(true);
  pflege_.cmdRohdatenLoeschenab_Click();
  // The question is second to last because the closing message naming S0099 follows it.
  EXPECT_EQ(fragen_[fragen_.size() - 2],
            "Alle Daten von allen Datensammlern ab dem 01.01.2024 werden gelöscht! Wollen Sie "
            "fortfahren?");
  EXPECT_EQ(fragen_.back(), "Nicht bearbeitet (siehe Log) : S0099");
  EXPECT_EQ(Zeilen("S0013"), (std::vector<std::string>{Tm(T0 + 900) + "|0|1"}));
}

// The log import through the file chooser: a log of 100 lines with 40 answers is reported in
// one message and its answers stored in the selected collector's table; a cancelled chooser
// imports nothing and says nothing.
TEST_F(CollectorMaintenanceTest, TheLogImportStoresTheAnswersOfTheChosenFile) {
  TolvHSDatei& h = AktTolv.HS_Datei[0];
  h.HS_SpalteSpPlatzNr = 1;
  h.HS_SpalteTm = 3;
  h.HS_SpalteStartEing = 4;
  h.HS_AnzEing = 2;
  AktTolv.AnzEing = 2;
  const std::string pfad = w_ / "Log.txt";
  {
    std::ofstream log(pfad, std::ios::binary);
    for (int i = 1; i <= 100; ++i) {
      // i % 5 of 0 or 1 picks 40 of the 100 lines as answers; the other 60 carry no data.
      if (i % 5 < 2) {
        // Each answer's time lies a day and more after T0, so none meets a SetUp row.
        log << "12:00 Antwort y;" << i << ";" << T0 + 86400 + 900 * i << ";" << i << ";2;x\r\n";
      } else {
        log << (i % 5 == 2 ? "12:00 x vor y;1;2;x" : "12:00 Sende r0") << "\r\n";
      }
    }
  }
  std::vector<std::string> filter;
  SetFileChooser([&](const ChooserRequest& r) {
    filter.push_back(r.name_filters);
    // The first call returns an empty name as a cancel, and every later call returns the log's
    // path.
    return filter.size() == 1 ? std::string() : pfad;
  });
  pflege_.cmdImportAusLogDatei_Click();
  // The cancelled chooser gave no message and no rows.
  EXPECT_TRUE(fragen_.empty());
  EXPECT_EQ(Zeilen("S0012").size(), 3u);

  pflege_.cmdImportAusLogDatei_Click();
  SetFileChooser({});
  EXPECT_EQ(fragen_, (std::vector<std::string>{"40 Dtensätze importiert  0 Datensätze abgewiesen  "
                                               "60 Zeilen ohne Daten von 100 Zeilen in der Datei " +
                                               pfad}));
  // The 3 SetUp rows plus 40 imported rows give 43.
  EXPECT_EQ(Zeilen("S0012").size(), 43u);
  // The filter arrives in the chooser rewritten into Qt's ";;" form.
  EXPECT_EQ(filter.back(), "Export  ( *.txt);; Alle Dateien (*.*)  ( *.*)");
}

// This year's switch Sunday in October (the last Sunday, by the calendar), 00:00 and 03:00.
int32_t UmstellTag() {
  using namespace std::chrono;
  // Today's date in UTC days from the system clock.
  const year_month_day heute{floor<days>(system_clock::now())};
  const sys_days sonntag{year_month_weekday_last{heute.year(), October, weekday_last{Sunday}}};
  // Seconds since the epoch of 00:00 on that Sunday.
  return static_cast<int32_t>(duration_cast<seconds>(sonntag.time_since_epoch()).count());
}

class SummerWinterShiftTest : public CollectorMaintenanceTest {
 protected:
  void SetUp() override {
    CollectorMaintenanceTest::SetUp();
    TolvListe[1].iername = "S0012";
    TolvListe[2].iername = "S0013";
    TolvListe[3].iername = "Z2519";  // no "S": its table is not touched, and it has none
    // MINMAXTM rows now exist for S0012, S0013 and Z2519, so emptying can be seen for each kind.
    w_.Raw({"DELETE FROM S0012", "DELETE FROM S0013",
            "INSERT INTO MINMAXTM (Tabelle, DateiNr, MaxTm) VALUES ('S0013', 0, 2)",
            "INSERT INTO MINMAXTM (Tabelle, DateiNr, MaxTm) VALUES ('Z2519', 0, 2)"});
    t0_ = UmstellTag();
    t3_ = t0_ + 3 * 3600;
    // The rows 450 s and 449 s before 03:00 straddle the start: the first stays and the second
    // moves.
    for (int32_t tm : {t3_ - 450, t3_ - 449, t3_, t3_ + 900}) Mez("S0012", tm, 0);
    // A row already marked MEZ 2 is not moved.
    Mez("S0012", t3_ + 1800, 2);
    // S0013 holds only a marked row, so its count is 0.
    Mez("S0013", t3_ + 900, 2);
    pflege_.Grid1 = &log_;
    log_.SetCols(2);
    log_.SetRows(1);
  }
  void Mez(const std::string& tabelle, int32_t tm, int32_t mez) {
    w_.Raw({"INSERT INTO " + tabelle + " (TM, DateiNr, SatzNr, MEZ, E001, E002) VALUES (" + Tm(tm) +
            ", 0, 1, " + std::to_string(mez) + ", 1, 0)"});
  }
  std::vector<std::string> Texte() const {
    std::vector<std::string> texte;
    for (int32_t r = 1; r < log_.Rows(); ++r) texte.push_back(log_.TextMatrix(r, 1));
    return texte;
  }
  ui::FlexGrid log_;
  int32_t t0_ = 0;
  int32_t t3_ = 0;
};

TEST_F(SummerWinterShiftTest, MovesTheUnmarkedRowsFromTheSwitchOnOnceAndEmptiesTheBookkeeping) {
  antworten_["Sollen alle Zähler"] = ui::vbNo;
  pflege_.cmdUhrzeitSommerAufWinterAendern_Click();
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tm, MEZ FROM S0012 ORDER BY NR"),
            (std::vector<std::string>{Tm(t3_ - 450) + "|0", Tm(t3_ - 449 - 3600) + "|2",
                                      Tm(t3_ - 3600) + "|2", Tm(t3_ + 900 - 3600) + "|2",
                                      Tm(t3_ + 1800) + "|2"}));
  int32_t verschoben = t3_ - 3600;
  EXPECT_EQ(RawRows(rohdaten, "SELECT DT FROM S0012 WHERE Tm = " + Tm(verschoben)),
            (std::vector<std::string>{vb::CStr(TmToDate(verschoben))}));
  // Newest line first: Fertig, then S0013, then S0012. Z2519 gets no line.
  EXPECT_EQ(Texte(),
            (std::vector<std::string>{"Fertig", "S0013 0  Datensätze 1 Stunde zurück gerechnet",
                                      "S0012 3  Datensätze 1 Stunde zurück gerechnet"}));
  EXPECT_TRUE(RawRows(rohdaten, "SELECT * FROM MINMAXTM").empty());
  // The busy flag is cleared after the run.
  EXPECT_EQ(Beschaeftigt, 0);
  // A second run in the same year moves nothing.
  pflege_.cmdUhrzeitSommerAufWinterAendern_Click();
  // Row 2 of the grid now holds the second run's S0012 line, because new lines push older ones
  // down.
  EXPECT_EQ(Texte()[2], "S0012 0  Datensätze 1 Stunde zurück gerechnet");
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tm FROM S0012 WHERE MEZ = 2").size(), 4u);
}

TEST_F(SummerWinterShiftTest, RowsAreWalkedInStoreOrderAndARowNotAfterTheLastMovedStays) {
  antworten_["Sollen alle Zähler"] = ui::vbNo;
  w_.Raw({"DELETE FROM S0012"});
  // The rows are stored out of time order.
  for (int32_t tm : {t3_ + 3600, t3_ - 100, t3_ + 7200}) Mez("S0012", tm, 0);
  pflege_.cmdUhrzeitSommerAufWinterAendern_Click();
  // t3_-100 lies past the start, but it comes after a row already moved to t3_ and is not later
  // than it, so it stays.
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tm FROM S0012 ORDER BY NR"),
            (std::vector<std::string>{Tm(t3_), Tm(t3_ - 100), Tm(t3_ + 3600)}));
}

TEST_F(SummerWinterShiftTest, AFailingCollectorEndsTheRunWithItsErrorAndIsRolledBack) {
  antworten_["Sollen alle Zähler"] = ui::vbNo;
  TolvListe[1].iername = "S0099";  // listed, no raw table
  pflege_.cmdUhrzeitSommerAufWinterAendern_Click();
  // The run stopped at S0099, and its error is the only line in Grid1.
  EXPECT_EQ(Texte(), (std::vector<std::string>{"S0099 Keine Rohdatentabelle : S0099"}));
  // All three MINMAXTM rows remain, since the failing collector's transaction was rolled back and
  // the later collectors never ran.
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tabelle FROM MINMAXTM ORDER BY Tabelle"),
            (std::vector<std::string>{"S0012", "S0013", "Z2519"}));
  // Refused while another run holds the busy flag.
  TolvListe[1].iername = "S0012";
  Beschaeftigt = 1;
  pflege_.cmdUhrzeitSommerAufWinterAendern_Click();
  Beschaeftigt = 0;
  // With the flag held, nothing moved: only SetUp's marked row has MEZ 2.
  EXPECT_EQ(RawRows(rohdaten, "SELECT Tm FROM S0012 WHERE MEZ = 2").size(), 1u);
}

TEST_F(SummerWinterShiftTest, YesResetsTheCounterFilesNoLeavesThem) {
  w_.Meter(2, 1, "M-Bus");
  TolvListe[1].iername = "S0012";
  // A counter file with records a quarter hour before and after 00:00 of the switch day.
  ASSERT_EQ(RB6_CreateDatei(DBPath, 1, 1, 1, 0, 0, 0, 0), 0);
  const std::string rb6 = RB6_DateiName(DBPath, 1, 1);
  RB6Header header;
  header.Kennung = {1, 1.0};
  header.Letzter = {t0_ + 1800, 12.0};
  header.Kapazitaet = {100, 0};
  header.Erster = {t0_ - 900, 0.0};
  ASSERT_EQ(RB6_HeaderSchreiben(rb6, header), 0);
  RB6_WertSchreiben(rb6, 10, t0_ - 900, 5);
  RB6_WertSchreiben(rb6, 11, t0_ + 900, 6);
  RB6_WertSchreiben(rb6, 12, t0_ + 1800, 7);
  const std::string bytes = w_.Inhalt(rb6);
  std::string sav = rb6;
  sav.replace(sav.size() - 5, 5, ".sav");
  antworten_["Sollen alle Zähler"] = ui::vbNo;
  pflege_.cmdUhrzeitSommerAufWinterAendern_Click();
  // With No, no .sav is written and the file is unchanged.
  EXPECT_FALSE(w_.Gibt(sav));
  EXPECT_EQ(w_.Inhalt(rb6), bytes);
  antworten_["Sollen alle Zähler"] = ui::vbYes;
  pflege_.cmdUhrzeitSommerAufWinterAendern_Click();
  EXPECT_EQ(w_.Inhalt(sav), bytes);
  // With Yes, only the record before 00:00 of the switch day remains.
  EXPECT_EQ(orvo::testing::Reihe(w_.Inhalt(rb6)), (std::vector<RB6Satz>{{t0_ - 900, 5}}));
  EXPECT_NE(fragen_.back().find("Sollen alle Zähler auf "), std::string::npos);
  // The status prefix 1 is the TolvListe index of S0012.
  EXPECT_EQ(w_.s.lbstatus->text().toStdString(), "1 Zurücksetzen" + rb6);
}

TEST_F(CollectorMaintenanceTest, TmMinMaxDeleteEmptiesTheBookkeepingAndRefillsTheCollectorChoice) {
  QComboBox combo;
  int klicks = 0;
  pflege_.Combo1 = &combo;
  pflege_.Combo1Click = [&] { ++klicks; };
  pflege_.cmdTmMinMaxLoeschen_Click();
  EXPECT_TRUE(RawRows(rohdaten, "SELECT * FROM MINMAXTM").empty());
  EXPECT_EQ(neuGeladen_, 1);
  // The three names from grid column 1 after the reload.
  ASSERT_EQ(combo.count(), 3);
  EXPECT_EQ(combo.itemText(1).toStdString(), "S0013");
  EXPECT_EQ(combo.currentIndex(), 0);
  // The click ran once, for the first entry.
  EXPECT_EQ(klicks, 1);
}

TEST_F(CollectorMaintenanceTest, OverflowCheckHasNoFunctionBesideAStation) {
  AktTolv.IERTyp = "Tolv";
  pflege_.cmdZDateiPruefen_Click();
  // A non-Quelm collector gets the message.
  EXPECT_EQ(fragen_, (std::vector<std::string>{"Keine Funktion"}));
  AktTolv.IERTyp = "Quelm";
  pflege_.cmdZDateiPruefen_Click();
  // A Quelm station adds no message.
  EXPECT_EQ(fragen_.size(), 1u);
}

}  // namespace
}  // namespace orvo
