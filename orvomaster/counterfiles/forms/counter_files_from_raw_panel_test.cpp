/*
 * Drives the counter-file panel's buttons by clicking them on a test window and checks what
 * reaches the readings routines, the screen log and the status label. The fixture swaps the
 * ReadingsEntry functions for recording lambdas, so each test sees the arguments the buttons pass
 * while no real conversion runs. The destructor clears those functions again. Collectors, meters
 * and raw rows are set up through the MeterListWindow helper and the modules' global state, so
 * tests set AktTolv, TolvListe and AbbruchAlle directly. Three sub-fixtures cover entering
 * readings, writing RB6 files and importing virtual meters.
 */
#include "orvomaster/counterfiles/forms/counter_files_from_raw_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/counterfiles/forms/testing/meter_list_window.h"
#include "orvomaster/counterfiles/forms/testing/raw_readings_fake.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/readings_entry_seam.h"
#include "orvomaster/counterfiles/testing/command_output.h"
#include "orvomaster/database/state.h"
#include "orvomaster/masterdata/state.h"
#include "platform/fs/path_map.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

using platform::ui::FlexGrid;
using platform::ui::FlexGridModel;
using testing::T0;

// One call of the readings entry as the buttons made it.
struct Eintrag {
  // Holds the collector name and the start time, input and switch arguments exactly as they were
  // when the call was made.
  std::string iername;
  int32_t tmVon;
  int32_t vonEing;
  int32_t schalter;
  bool operator==(const Eintrag&) const = default;
};

// Lets gtest print a readable entry when a vector comparison fails.
void PrintTo(const Eintrag& e, std::ostream* out) {
  *out << e.iername << " tm=" << e.tmVon << " eing=" << e.vonEing << " schalter=" << e.schalter;
}

class CounterFilesFromRawPanelTest : public ::testing::Test {
 protected:
  // The screen log gets two columns and one fixed row. Setting Grid1 turns screen lines on,
  // because the panel writes none while Grid1 is null.
  CounterFilesFromRawPanelTest() {
    log_ = new FlexGrid(&w_.fenster);
    log_->SetCols(2);
    log_->SetRows(2);
    log_->SetFixedRows(1);
    tasten_.Grid1 = log_;
    // Records which collector the input list is refilled for, instead of drawing the list.
    w_.s.ZaehlerInfoAnzeigen = [this](const TolvTyp& tolv, FlexGrid&) {
      neuGeladen_.push_back(tolv.iername);
    };
    // Collectors A, B and C in rows 1 to 3 of the collector grid.
    TolvListe.resize(4);
    // TolvListe gets four entries so that grid rows 1 to 3 index the collectors directly; entry 0
    // and row 0 stay unused.
    w_.s.MSFlexGrid1->SetRows(4);
    for (int i = 1; i <= 3; ++i) TolvListe[i].iername = std::string(1, char('A' + i - 1));
  }
  // The recording lambdas capture this. Clearing ReadingsEntry keeps a later test from calling
  // into a destroyed fixture.
  ~CounterFilesFromRawPanelTest() override { ReadingsEntry = {}; }

  // Records each call of the readings entry; `schritt` runs inside it.
  void EintragAufzeichnen(std::function<void(int32_t& tmVon)> schritt = {}) {
    ReadingsEntry.Tolv_ZaehlerstaendeEintragen =
        [this, schritt](TolvTyp& tolv, FlexGridModel&, QLabel*, QLabel*, QProgressBar*,
                        FlexGrid* protokoll, int32_t& tmVon, int32_t& vonEing, int32_t schalter) {
          // Each entry must write to the window's log grid, not to a grid of its own.
          EXPECT_EQ(protokoll, log_);
          // This is recorded before the step runs, so tmVon is still the value the button handed
          // in.
          eintraege_.push_back({tolv.iername, tmVon, vonEing, schalter});
          if (schritt) schritt(tmVon);
          return platform::vb::Variant();
        };
  }
  // The message texts of the screen log, newest first.
  std::vector<std::string> Bildschirm() const {
    std::vector<std::string> zeilen;
    // Row 0 is the fixed header, and the log starts with one blank row. Skipping empty texts
    // leaves only written lines, newest first, because new lines go in at row 1.
    for (int32_t r = 1; r < log_->Rows(); ++r) {
      const std::string text = log_->TextMatrix(r, 1);
      if (!text.empty()) zeilen.push_back(text);
    }
    return zeilen;
  }
  std::string Status() const { return w_.s.lbstatus->text().toStdString(); }

  testing::MeterListWindow w_;
  // This member is declared after w_, so it is built after the window whose controls it receives.
  ZaehlerDateienAusRohdatenTasten tasten_{&w_.fenster, w_.s};
  FlexGrid* log_ = nullptr;
  std::vector<Eintrag> eintraege_;
  std::vector<std::string> neuGeladen_;
};

TEST_F(CounterFilesFromRawPanelTest, Picture) {
  testing::MeterListWindow::Bild(tasten_, "counter_files_from_raw_panel");
  EXPECT_TRUE(tasten_.cmdRBEintragenAbbrechen->isHidden());
  EXPECT_TRUE(tasten_.chkImportZStand->isChecked());
}

TEST_F(CounterFilesFromRawPanelTest, AllCollectorRunStartsAtTheSelectedRow) {
  // This is sampled inside the entry, the only moment the run is in progress.
  bool abbrechenSichtbar = false;
  EintragAufzeichnen([&](int32_t&) {
    abbrechenSichtbar = !tasten_.cmdRBEintragenAbbrechen->isHidden() &&
                        tasten_.cmdRB6DateienerzeugenAlle->isHidden();
  });
  // A leftover AbbruchAlle value other than the cancel text must not stop the run, and the run
  // leaves AbbruchAlle empty.
  AbbruchAlle = "AbbrechenAlle";
  tasten_.chkImportZStand->setChecked(false);
  // With row 2 selected, the run covers B and C but never A above it. With the box unticked, every
  // entry gets 0 for time, input and switch.
  w_.s.MSFlexGrid1->SetRow(2);
  tasten_.cmdRB6DateienerzeugenAlle->click();
  EXPECT_EQ(eintraege_, (std::vector<Eintrag>{{"B", 0, 0, 0}, {"C", 0, 0, 0}}));
  EXPECT_TRUE(abbrechenSichtbar);
  EXPECT_EQ(AbbruchAlle, "");
  // The selection follows the run and stays on the last collector handled.
  EXPECT_EQ(w_.s.MSFlexGrid1->Row(), 3);
  EXPECT_FALSE(tasten_.cmdRB6DateienerzeugenAlle->isHidden());
  EXPECT_TRUE(tasten_.cmdRBEintragenAbbrechen->isHidden());
  // With the table import unticked, the readings-table connection stays at state 0.
  EXPECT_EQ(ado_ZStaende.State(), 0);
}

TEST_F(CounterFilesFromRawPanelTest, AllCollectorRunStopsAfterTheCollectorThatWasCancelled) {
  struct Fall {
    std::string abbruchBei;  // the collector during which the cancel comes
    bool perKnopf;           // the cancel button, else the cancel text "Abbrechen"
    std::vector<std::string> bearbeitet;
  };
  // A button cancel during B still lets B finish, so A and B are handled; during C, the last
  // collector, all three are handled. The cancel text "Abbrechen" set during A stops the run after
  // A.
  const Fall faelle[] = {
      {"B", true, {"A", "B"}},
      {"C", true, {"A", "B", "C"}},
      {"A", false, {"A"}},
  };
  for (const Fall& f : faelle) {
    eintraege_.clear();
    // The status label is cleared so that a status from the previous case cannot pass the check
    // below.
    w_.s.lbstatus->clear();
    EintragAufzeichnen([&](int32_t&) {
      // eintraege_ already holds the running collector, so back() names it.
      if (eintraege_.back().iername != f.abbruchBei) return;
      if (f.perKnopf) {
        tasten_.cmdRBEintragenAbbrechen->click();
      } else {
        AbbruchAlle = "Abbrechen";
      }
    });
    w_.s.MSFlexGrid1->SetRow(1);
    tasten_.cmdRB6DateienerzeugenAlle->click();
    std::vector<std::string> bearbeitet;
    for (const Eintrag& e : eintraege_) bearbeitet.push_back(e.iername);
    EXPECT_EQ(bearbeitet, f.bearbeitet) << f.abbruchBei;
    EXPECT_FALSE(tasten_.cmdRB6DateienerzeugenAlle->isHidden());
    EXPECT_TRUE(tasten_.cmdRBEintragenAbbrechen->isHidden());
    if (f.perKnopf) {
      EXPECT_EQ(Status(), "Abbrechen");
    }
  }
}

TEST_F(CounterFilesFromRawPanelTest, MarkedInputsStartEachFromTheDateField) {
  AktTolv.iernr = 12;
  AktTolv.iername = "S0012";
  for (int e = 1; e <= 3; ++e) w_.Eingang(e, 100 + e);
  bool versteckt = false;
  // The entry moves the start time on, as it does after an input's rows.
  EintragAufzeichnen([&](int32_t& tmVon) {
    // Both the button and the whole meter-list panel must be hidden while the entries run.
    versteckt = tasten_.cmdRB6DateienerzeugenBrask->isHidden() && w_.s.Frame12->isHidden();
    // Moving tmVon on by a day inside each entry checks that each input starts from the date field
    // again, so all three entries get T0.
    tmVon += 86400;
  });
  // With Check2 ticked, every input row is handled with switch 1, from the first input row onward.
  w_.s.Check2->setChecked(true);
  w_.s.Text13->setText("01.01.2024");
  tasten_.cmdRB6DateienerzeugenBrask->click();
  // One question covers the whole run, and it names the collector rather than an input.
  EXPECT_EQ(w_.meldungen, std::vector<std::string>{
                              "Alle RB Dateien vom S0012 Halle erzeugen! Wollen Sie fortfahren?"});
  EXPECT_EQ(eintraege_,
            (std::vector<Eintrag>{{"S0012", T0, 1, 1}, {"S0012", T0, 2, 1}, {"S0012", T0, 3, 1}}));
  EXPECT_TRUE(versteckt);
  EXPECT_FALSE(tasten_.cmdRB6DateienerzeugenBrask->isHidden());
  EXPECT_FALSE(w_.s.Frame12->isHidden());
  // After the run, the input list is refilled once for the collector.
  EXPECT_EQ(neuGeladen_, std::vector<std::string>{"S0012"});
}

TEST_F(CounterFilesFromRawPanelTest, OneMarkedInputWithoutDateStartsAtZero) {
  AktTolv.iernr = 12;
  AktTolv.iername = "S0012";
  for (int e = 1; e <= 3; ++e) w_.Eingang(e, 100 + e);
  EintragAufzeichnen();
  // Check2 stays unticked, so only row 2 is handled. A text that is not a date gives start time 0.
  w_.s.MSFlexGrid8->SetRow(2);
  w_.s.Text13->setText("kein Datum");
  // Answering No ends the click before any entry. Answering Yes asks the same question again and
  // then runs input 2 alone.
  w_.antwort = platform::ui::vbNo;
  tasten_.cmdRB6DateienerzeugenBrask->click();
  EXPECT_TRUE(eintraege_.empty());
  w_.antwort = platform::ui::vbYes;
  tasten_.cmdRB6DateienerzeugenBrask->click();
  const std::string frage = "RB Datei für Eing 2  am S0012 Halle erzeugen! Wollen Sie fortfahren?";
  EXPECT_EQ(w_.meldungen, (std::vector<std::string>{frage, frage}));
  EXPECT_EQ(eintraege_, (std::vector<Eintrag>{{"S0012", 0, 2, 1}}));
}

// The collector S0012 of the raw table with three value columns, as AktTolv.
class RB6SchreibenTest : public CounterFilesFromRawPanelTest {
 protected:
  RB6SchreibenTest() {
    AktTolv.iernr = 12;
    AktTolv.iername = "S0012";
    AktTolv.KNOTENADR = "0012";
    AktTolv.AnzEing = 3;
    orvo::testing::CreateRawTable("S0012", 3, false);
  }
  void Rohzeile(int32_t tm, const std::string& e1) {
    // Only TM and the first input's column E001 vary; the other columns get fixed values.
    w_.Raw({"INSERT INTO S0012 (TM, DateiNr, SatzNr, MEZ, E001, E002, E003, Databox_ID) VALUES (" +
            std::to_string(tm) + ", 0, 1, 1, " + e1 + ", 0, 0, 0)"});
  }
  void Zaehler(int32_t eingang, int32_t lznr) {
    AktTolv.Eing[eingang].lznr = lznr;
    AktTolv.Eing[eingang].Tarif = 1;
  }
};

TEST_F(RB6SchreibenTest, RawRowsOfAnInputBecomeItsMetersRb6File) {
  // The RB6 file is read back with a Python dump script, so the test is skipped where python3
  // cannot run.
  if (orvo::testing::Ausgabe("python3 -c 'print(1)' 2>/dev/null") != "1\n") {
    GTEST_SKIP() << "no python3";
  }
  ReadingsEntry.RB6_WerteAus_tbTolv = orvo::testing::RohwerteInRaster;
  // Input 1 carries meter 4711 with four quarter hours; inputs 2 and 3 have no meter.
  Zaehler(1, 4711);
  const char* werte[] = {"1000.5", "1001.25", "1003", "1004.75"};
  // Four rows go in 900 seconds apart after T0, each carrying one of the werte in E001.
  for (int i = 0; i < 4; ++i) Rohzeile(T0 + 900 * (i + 1), werte[i]);
  tasten_.cmdRB6Schreiben->click();

  const std::string datei = platform::fs::ResolvePath(RB6_DateiName(DBPath, 4711, 1));
  const std::string reihe = orvo::testing::Ausgabe("python3 " ORVO_COUNTERFILES_SCRIPT " dump '" +
                                                   datei + "' | grep -v header");
  // The dump lists each row's time and value, and it prints 1003 as 1003.0.
  EXPECT_EQ(reihe, std::to_string(T0 + 900) + " 1000.5\n" + std::to_string(T0 + 1800) +
                       " 1001.25\n" + std::to_string(T0 + 2700) + " 1003.0\n" +
                       std::to_string(T0 + 3600) + " 1004.75\n");
  // One screen line appears, for the only input with a meter, giving the count of raw rows read.
  EXPECT_EQ(Bildschirm(), std::vector<std::string>{"S0012 Eing. 1 Rohdaten gelesen : 4"});
  EXPECT_EQ(Status(), "Fertig mit RB6 einlesen");
  EXPECT_EQ(tasten_.lbStatusEinlesen->text().toStdString(), "Fertig mit RB6 einlesen");
}

TEST_F(RB6SchreibenTest, EachInputIsReadFromItsColumnAndAFailedWriteIsShown) {
  struct Gelesen {
    int32_t eingang, basis, datei, tmVon;
    bool operator==(const Gelesen&) const = default;
  };
  std::vector<Gelesen> gelesen;
  // One row only: too few readings for the file, which the screen log reports.
  ReadingsEntry.RB6_WerteAus_tbTolv = [&](platform::db::Connection& c, TolvTyp&, int32_t eingang,
                                          int32_t basis, uint8_t datei, FlexGridModel& raster,
                                          int32_t tmVon) {
    // The reader must be given the raw-data connection.
    EXPECT_EQ(&c, &rohdaten);
    gelesen.push_back({eingang, basis, datei, tmVon});
    // Only input 65 yields a row. The others return 0 rows and leave no screen line.
    if (eingang != 65) return 0;
    raster.SetCols(2);
    raster.SetRows(1);
    raster.SetTextMatrix(0, 0, "01.01.2024 00:15:00");
    raster.SetTextMatrix(0, 1, "5");
    return 1;
  };
  // Setting 149 inputs lets the test read the first, a middle and the last one.
  AktTolv.AnzEing = 149;
  for (int e : {1, 65, 149}) Zaehler(e, 500 + e);
  tasten_.cmdRB6Schreiben->click();
  // basis is the input number minus 1 (0, 64, 148) and tmVon is 0 for each input. The datei value
  // for each input is pinned as the panel passes it.
  EXPECT_EQ(gelesen, (std::vector<Gelesen>{{1, 0, 0, 0}, {65, 64, 4, 0}, {149, 148, 3, 0}}));
  ASSERT_EQ(Bildschirm().size(), 2u);
  // The failed write is logged after the read line, so it comes first in the newest-first list.
  // Its text ends with LetzterFehler.
  EXPECT_EQ(Bildschirm()[0], "S0012 Eing. 65 Fehler beim schreiben RB6 Datei " + LetzterFehler);
  EXPECT_EQ(Bildschirm()[1], "S0012 Eing. 65 Rohdaten gelesen : 1");
  EXPECT_EQ(Status(), "Fertig mit RB6 einlesen");
}

TEST_F(RB6SchreibenTest, WithoutMetersOrReaderNothingIsWritten) {
  // No input has a meter: the reader is never asked.
  int gefragt = 0;
  ReadingsEntry.RB6_WerteAus_tbTolv = [&](auto&, auto&, auto, auto, auto, auto&, auto) {
    return ++gefragt;
  };
  tasten_.cmdRB6Schreiben->click();
  EXPECT_EQ(gefragt, 0);
  EXPECT_EQ(Status(), "Fertig mit RB6 einlesen");

  // A meter, but the reader is not connected: -1 and a log line, no file.
  ReadingsEntry = {};
  Zaehler(1, 4711);
  Rohzeile(T0 + 900, "1");
  Rohzeile(T0 + 1800, "2");
  tasten_.cmdRB6Schreiben->click();
  EXPECT_NE(w_.LogText().find("RB6_WerteAus_tbTolv nicht verbunden"), std::string::npos);
  // No file may appear for meter 4711 and no screen line may be written, yet the status still ends
  // with the finish text.
  EXPECT_FALSE(testing::MeterListWindow::Gibt(RB6_DateiName(DBPath, 4711, 1)));
  EXPECT_TRUE(Bildschirm().empty());
  EXPECT_EQ(Status(), "Fertig mit RB6 einlesen");
}

// Virtual meters of the basis: rows of Zaehler with their source and level.
class VirtuelleZaehlerTest : public CounterFilesFromRawPanelTest {
 protected:
  // ZNAME is Z followed by the meter number; the status and screen lines quote it.
  void Zaehler(int32_t lznr, const std::string& quelle, int32_t stufe) {
    w_.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, STUFE, ZNAME) VALUES (" + std::to_string(lznr) +
              ", '" + quelle + "', " + std::to_string(stufe) + ", 'Z" + std::to_string(lznr) +
              "')"});
  }
  struct Import {
    int32_t lznr;
    std::string status;
    bool operator==(const Import&) const = default;
  };
  // Records each import; meter `lznr` answers `antworten[lznr]`.
  void ImportAufzeichnen(std::map<int32_t, int32_t> antworten, std::function<void()> schritt = {}) {
    // Each check pins an argument to the global object the panel must pass: the readings-table
    // connection, AktZaehler, the panel's MSFlexGrid10 and the meter's BasisTarif.
    ReadingsEntry.ADO_RB6DateiInZaehlerstaendeImportieren =
        [this, antworten, schritt](platform::db::Connection& c, ZaehlerTyp& zaehler,
                                   FlexGridModel& raster, int32_t& tarif, QLabel* status) {
          EXPECT_EQ(&c, &ado_ZStaende);
          EXPECT_EQ(&zaehler, &AktZaehler);
          EXPECT_EQ(&raster, &tasten_.MSFlexGrid10);
          EXPECT_EQ(&tarif, &AktZaehler.BasisTarif);
          // This captures the status label's text at the moment of the import, to check the
          // progress message.
          importe_.push_back({zaehler.lznr, status->text().toStdString()});
          if (schritt) schritt();
          // at() throws for a meter that is not listed in antworten.
          return antworten.at(zaehler.lznr);
        };
  }
  std::vector<Import> importe_;
};

TEST_F(VirtuelleZaehlerTest, EachVirtualMeterIsImportedAndReported) {
  // The test expects meters 0, 7 and 10 to count as the three to handle. Meter 8 with level 0 and
  // meter 9 with another source are not counted.
  Zaehler(0, "virtuell", 1);
  Zaehler(7, "VBZ", 1);
  Zaehler(8, "virtuell", 0);
  Zaehler(9, "M-Bus", 1);
  Zaehler(10, "virtuell", 2);
  ImportAufzeichnen({{7, 5}, {10, -4}});
  tasten_.cmdrbDateienInTabZaehlerstaende->click();
  // Meter 0 is counted as number 1 but is only logged as an error, so the imports are numbered 2
  // and 3 of 3.
  EXPECT_EQ(importe_, (std::vector<Import>{{7, "Bearbeite Zaehler 2 von 3. Z7 Eingang "},
                                           {10, "Bearbeite Zaehler 3 von 3. Z10 Eingang "}}));
  EXPECT_NE(w_.LogText().find("Fehler cmdrbDateienInTabZaehlerstaende_Click lznr=0 i=1"),
            std::string::npos);
  // A negative answer is reported as an error with its number, and a positive one as the count
  // imported, newest first.
  EXPECT_EQ(Bildschirm(), (std::vector<std::string>{"Z10 FEHLER Import -4 Zählerstände",
                                                    "Z7 Importiert 5 Zählerstände"}));
  EXPECT_EQ(Status(), "Fertig");
}

TEST_F(VirtuelleZaehlerTest, NoVirtualMeterOrACancelEndsWithFertig) {
  // The answer map is empty, so with no meters in the table nothing may be imported.
  ImportAufzeichnen({});
  tasten_.cmdrbDateienInTabZaehlerstaende->click();
  EXPECT_TRUE(importe_.empty());
  EXPECT_TRUE(Bildschirm().empty());
  EXPECT_EQ(Status(), "Fertig");

  Zaehler(7, "VBZ", 1);
  Zaehler(10, "virtuell", 1);
  // The status text "AbbrechenAlle", set during meter 7's import, stops the loop before meter 10;
  // the status still ends as "Fertig".
  ImportAufzeichnen({{7, 1}, {10, 1}}, [this] { w_.s.lbstatus->setText("AbbrechenAlle"); });
  tasten_.cmdrbDateienInTabZaehlerstaende->click();
  ASSERT_EQ(importe_.size(), 1u);
  EXPECT_EQ(importe_[0].lznr, 7);
  EXPECT_EQ(Status(), "Fertig");
}

}  // namespace
}  // namespace orvo
