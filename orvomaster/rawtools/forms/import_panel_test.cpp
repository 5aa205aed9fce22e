#include "orvomaster/rawtools/forms/import_panel.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QtCore/QTimer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/file_services.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/sqlite_backend.h"
#include "platform/text/codepage.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/input_box.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace fs = std::filesystem;

// A day file line of a Tolv logger: name, position, date text, Tm, two values.
std::string Zeile(int pos, int32_t tm, const std::string& e1, const std::string& e2) {
  return "S0815;" + std::to_string(pos) + ";x;" + std::to_string(tm) + ";" + e1 + ";" + e2 + ";";
}

// The logger S0815 (two inputs, times from 1970) with two day files in its folder of the data
// folder and its raw table on SQLite; the panel shows the logger selected.
class ImportPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    ResetAcquisitionState();
    const std::string file = folder_ / "Rohdaten.mdb";
    platform::db::OpenSqliteSession(file, /*create=*/true);
    rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    adobasis.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    testing::CreateRawTable("S0815", 4, false);
    adobasis.Execute(
        "CREATE TABLE zaehlerstaende (lznr INTEGER, tm INTEGER, DT TEXT, "
        "ta INTEGER, idx INTEGER, zstand DOUBLE, impulse DOUBLE)");
    DatenPath = folder_ / "Daten/";
    ordner_ = folder_ / "Daten/S0815";
    fs::create_directories(ordner_);
    Schreiben("S0815_0_130601.txt",
              {Zeile(1, 1370044800, "5", "1,5"), Zeile(2, 1370045700, "6", "2")});
    Schreiben("S0815_0_130602.txt", {Zeile(3, 1370131200, "7", "3")});
    AktTolv = TolvTyp();
    AktTolv.iername = "S0815";
    AktTolv.IERTyp = "Tolv";
    AktTolv.AnzEing = 2;
    for (TolvHSDatei& h : AktTolv.HS_Datei) {
      h.HS_SpalteSpPlatzNr = 1;
      h.HS_SpalteTm = 3;
      h.HS_SpalteStartEing = 4;
      h.HS_AnzEing = 2;
    }
    TolvListe = {TolvTyp(), AktTolv};
    // The readings tools write input 1 (meter 11) and input 2 (meter 12), one pulse a unit.
    for (int e : {1, 2}) {
      TolvListe[1].Eing[e].lznr = 10 + e;
      TolvListe[1].Eing[e].impulse = 1;
      TolvListe[1].Eing[e].Tarif = 1;
    }
    AbbruchTage.clear();
    panel_.AuswahlElement = [] { return &TolvListe[1]; };
    panel_.Text5[0]->setText("0");
    panel_.resize(860, 313);
    panel_.show();
    ui::SetMsgBoxAnswerer([this](const std::string& prompt, int buttons, const std::string&) {
      fragen_.push_back(prompt);
      if (beimEinfuegen_ && prompt.find("Wollen Sie fortfahren") != std::string::npos) {
        beimEinfuegen_();
      }
      return buttons == ui::vbYesNo ? ui::vbYes : ui::vbOK;
    });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer({});
    ui::SetInputBoxAnswerer({});
    AbbruchTage.clear();
    ResetAcquisitionState();
    ResetDatabaseState();
  }
  void Schreiben(const std::string& name, const std::vector<std::string>& zeilen) {
    std::ofstream datei(ordner_ + "/" + name, std::ios::binary);
    for (const std::string& z : zeilen) datei << z << "\r\n";
  }
  std::vector<std::string> Dateien() {
    std::vector<std::string> namen;
    for (const auto& e : fs::directory_iterator(ordner_)) namen.push_back(e.path().filename());
    std::sort(namen.begin(), namen.end());
    return namen;
  }
  // The readings written: meter, time, reading.
  static std::vector<std::string> Zaehlerstaende() {
    return RawRows(adobasis, "SELECT lznr, tm, zstand FROM zaehlerstaende ORDER BY lznr, tm");
  }
  std::vector<std::string> Zeilen() {
    return RawRows(rohdaten, "SELECT Tm, DateiNr, SatzNr, E001, E002 FROM S0815 ORDER BY Tm");
  }

  MandantStartFolder folder_;
  std::string ordner_;
  Frame6 panel_{nullptr};
  std::vector<std::string> fragen_;
  std::function<void()> beimEinfuegen_;
};

TEST_F(ImportPanelTest, ImportsTheSelectedFileOnceAndRenamesAllButTheNewest) {
  panel_.cmdAlleDateienLaden->click();
  ASSERT_EQ(panel_.MSFlexGrid7->Rows(), 3);
  EXPECT_EQ(panel_.MSFlexGrid7->TextMatrix(1, 0), "S0815_0_130601.txt");
  EXPECT_EQ(panel_.Label3[7]->text().toStdString(), "3");
  platform::ui::testing::SaveSnapshot(panel_, "frame6_dateiliste");

  panel_.MSFlexGrid7->SetRow(1);
  // A cancel left from an earlier run does not stop an import the operator starts.
  AbbruchTage = "Abbrechen";
  panel_.cmdDateiImportieren->click();
  const std::vector<std::string> erwartet = {"1370044800|0|1|5|1,5", "1370045700|0|2|6|2"};
  EXPECT_EQ(Zeilen(), erwartet);
  EXPECT_EQ(fragen_.front(),
            "Achtung Funktion für ein Quelm muss noch geprüft werden. TmOffset + Offset für Quelm");
  EXPECT_EQ(Dateien(), (std::vector<std::string>{"S0815_0_130601.sav", "S0815_0_130602.txt"}));

  // The newest file (the last row) is imported and keeps its name; the list no longer holds
  // the renamed file.
  panel_.cmdAlleDateienLaden->click();
  ASSERT_EQ(panel_.MSFlexGrid7->Rows(), 2);
  panel_.MSFlexGrid7->SetRow(1);
  panel_.cmdDateiImportieren->click();
  EXPECT_EQ(Zeilen().size(), 3u);
  EXPECT_EQ(Dateien(), (std::vector<std::string>{"S0815_0_130601.sav", "S0815_0_130602.txt"}));
  platform::ui::testing::SaveSnapshot(panel_, "frame6_inhalt");
}

TEST_F(ImportPanelTest, ACancelledImportKeepsTheFileName) {
  panel_.cmdAlleDateienLaden->click();
  panel_.MSFlexGrid7->SetRow(1);
  beimEinfuegen_ = [] { AbbruchTage = "Abbrechen"; };
  panel_.cmdDateiImportieren->click();
  EXPECT_TRUE(Zeilen().empty());
  EXPECT_EQ(Dateien(), (std::vector<std::string>{"S0815_0_130601.txt", "S0815_0_130602.txt"}));
}

TEST_F(ImportPanelTest, AWrongMemoryFileNumberImportsNothingAndSaysSo) {
  panel_.cmdAlleDateienLaden->click();
  panel_.MSFlexGrid7->SetRow(1);
  panel_.Text5[1]->setText("12");
  panel_.cmdDateiImportieren->click();
  EXPECT_EQ(fragen_.back(), "Ungültige HS DateiNr : 12");
  EXPECT_TRUE(Zeilen().empty());

  panel_.Text1->setText("kein Datum");
  panel_.cmdAscIITagLaden->click();
  EXPECT_EQ(fragen_.back(), "Kein gültiges Datum : kein Datum");
}

TEST_F(ImportPanelTest, TagLadenLoadsTheDayFile) {
  panel_.Text1->setText("02.06.2013");
  panel_.cmdAscIITagLaden->click();
  ASSERT_EQ(panel_.MSFlexGrid4->Rows(), 2);
  EXPECT_EQ(panel_.MSFlexGrid4->TextMatrix(0, 0), "Feld 1");
  EXPECT_EQ(panel_.MSFlexGrid4->TextMatrix(1, 3), "1370131200");
}

// Von 01.06.2013 to 03.06.2013 reads the three days in order; a cancel pressed while the
// second day is written stops before its next value and the third day is never read. A later
// "Import in Zählerstände Tabelle" is not stopped by that cancel.
TEST_F(ImportPanelTest, AlleTageLadenReadsTheDaysInOrderUntilCancelled) {
  Schreiben("S0815_0_130603.txt", {Zeile(4, 1370217600, "8", "4")});
  panel_.Text4[0]->setText("01.06.2013");
  panel_.Text4[1]->setText("03.06.2013");
  panel_.cmdAlleTageLaden->click();
  const std::vector<std::string> alle = {
      "11|1370044800|5",   "11|1370045700|11",  "11|1370131200|18",  "11|1370217600|26",
      "12|1370044800|1,5", "12|1370045700|3,5", "12|1370131200|6,5", "12|1370217600|10,5"};
  EXPECT_EQ(Zaehlerstaende(), alle);
  // Read again while the program runs: every input's last reading has moved on.
  panel_.cmdAlleTageLaden->click();
  EXPECT_EQ(Zaehlerstaende(), alle);
  // Bis before Von reads nothing; a field without a date ends the tool at once.
  adobasis.Execute("DELETE FROM zaehlerstaende");
  TolvListe[1] = AktTolv;
  for (int e : {1, 2}) TolvListe[1].Eing[e] = {};
  TolvListe[1].Eing[1].lznr = 11;
  TolvListe[1].Eing[1].impulse = 1;
  panel_.Text4[1]->setText("31.05.2013");
  panel_.cmdAlleTageLaden->click();
  panel_.Text4[1]->setText("kein Datum");
  panel_.cmdAlleTageLaden->click();
  EXPECT_TRUE(Zaehlerstaende().empty());

  // The cancel button, pressed as soon as the second day is shown.
  panel_.Text4[1]->setText("03.06.2013");
  QTimer knopf;
  QObject::connect(&knopf, &QTimer::timeout, [this] {
    if (panel_.lbStatusEinlesen->text().contains("02.06.2013")) {
      panel_.cmdAlleTageLadenAbbrechen->click();
    }
  });
  knopf.start(0);
  panel_.cmdAlleTageLaden->click();
  knopf.stop();
  EXPECT_EQ(Zaehlerstaende(), (std::vector<std::string>{"11|1370044800|5", "11|1370045700|11"}));
  EXPECT_EQ(AbbruchTage, "Abbrechen");
  EXPECT_EQ(panel_.lbStatusEinlesen->text().toStdString().find("Tag 03.06.2013"),
            std::string::npos);

  // The grid still holds the second day: importing it is not stopped by the cancel.
  panel_.Text17->setText("0");
  panel_.cmdTolv_ImportInZstande->click();
  EXPECT_EQ(Zaehlerstaende().back(), "11|1370131200|18");
}

// "Import in Zählerstände Tabelle" writes the content grid with Text17's offset, rounded; the
// collector S2238 takes its own offset whatever Text17 holds.
TEST_F(ImportPanelTest, ImportInZaehlerstaendeShiftsByTheOffset) {
  struct Fall {
    const char* name;
    const char* text17;
    int32_t verschoben;
  };
  for (const Fall& f : {Fall{"S0815", "900.4", 900}, Fall{"S2238", "900", 619644600}}) {
    SCOPED_TRACE(f.name);
    adobasis.Execute("DELETE FROM zaehlerstaende");
    TolvListe[1].iername = f.name;
    TolvListe[1].Eing[1].PeakLastReadTm = 0;
    TolvListe[1].Eing[1].PeakLastReadZStand = 0;
    TolvListe[1].Eing[2].lznr = 0;
    panel_.Text1->setText("02.06.2013");
    TolvListe[1].iername = "S0815";
    panel_.cmdAscIITagLaden->click();
    TolvListe[1].iername = f.name;
    panel_.Text17->setText(f.text17);
    panel_.cmdTolv_ImportInZstande->click();
    EXPECT_EQ(Zaehlerstaende(),
              (std::vector<std::string>{"11|" + std::to_string(1370131200 + f.verschoben) + "|7"}));
  }
}

// "Alle Kesk Laden" with five collectors selects rows 1 to 5 of the collector grid in turn
// through Combo1 and enters each one's readings.
TEST_F(ImportPanelTest, AlleKeskLadenWalksTheCollectorsThroughCombo1) {
  ui::FlexGrid grid;
  grid.SetCols(2);
  grid.SetRows(6);
  panel_.MSFlexGrid1 = &grid;
  std::vector<int32_t> gewaehlt;
  std::vector<int32_t> eingetragen;
  panel_.MSFlexGrid1_Click = [&] { gewaehlt.push_back(grid.Row()); };
  panel_.cmdZaehlerstaendeAusTolvTabelleeintragen_Click = [&] {
    eingetragen.push_back(grid.Row());
  };
  for (int i = 1; i <= 5; ++i) panel_.Combo1->addItem("S000" + QString::number(i));
  gewaehlt.clear();
  panel_.cmdAlleKeskLaden->click();
  EXPECT_EQ(eingetragen, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  // Each collector is selected through Combo1's choice and again by its row.
  EXPECT_EQ(gewaehlt, (std::vector<int32_t>{1, 1, 2, 2, 3, 3, 4, 4, 5, 5}));
}

// "Alle Dateien Importieren": a kept offset is offered for all files (S2238 its own one), No
// drops it; files whose times lie before 2010 ask for an offset, which they get; every file but
// the newest gets its ".sav" name, and the list is loaded again.
TEST_F(ImportPanelTest, AlleDateienImportierenAsksForTheOffsetAndImportsEveryFile) {
  Schreiben("S0815_0_130601.txt", {Zeile(1, 1000, "5", "1"), Zeile(2, 1900, "6", "2")});
  Schreiben("S0815_0_130602.txt", {Zeile(3, 2800, "7", "3")});
  std::vector<std::string> eingaben;
  ui::SetInputBoxAnswerer(
      [&](const std::string& prompt, const std::string& title, const std::string& vorgabe) {
        eingaben.push_back(prompt + "|" + title + "|" + vorgabe);
        return std::string("1370044000");
      });
  int eingetragen = 0;
  panel_.ZaehlerstaendeEintragen = [&](TolvTyp& element) {
    EXPECT_EQ(element.iername, "S0815");
    ++eingetragen;
  };
  panel_.cmdAlleDateienLaden->click();
  panel_.TmOffset = 77;
  ui::SetMsgBoxAnswerer([&](const std::string& prompt, int buttons, const std::string&) {
    fragen_.push_back(prompt);
    if (prompt.rfind("Soll der Offset", 0) == 0) return ui::vbNo;
    return buttons == ui::vbYesNo ? ui::vbYes : ui::vbOK;
  });
  panel_.cmdAlleDateienImportieren->click();
  ASSERT_GE(fragen_.size(), 3u);
  EXPECT_EQ(fragen_[0],
            "Soll der Offset 77 für alle Dateien verwendet werden? [01.01.1970 00:01:17]");
  EXPECT_EQ(fragen_[1],
            "Achtung Funktion für ein Quelm muss noch geprüft werden. TmOffset + Offset für Quelm");
  ASSERT_EQ(eingaben.size(), 1u);
  EXPECT_EQ(eingaben[0],
            "Tm Offset als Datum oder Tm Wert : |Import in RohdatenTm Offset wird benötigt!  "
            "von=Do  01.01.1970  00:16:40 bis=Do  01.01.1970  00:31:40|0");
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"1370045000|0|1|5|1", "1370045900|0|2|6|2",
                                                "1370046800|0|3|7|3"}));
  EXPECT_EQ(Dateien(), (std::vector<std::string>{"S0815_0_130601.sav", "S0815_0_130602.txt"}));
  EXPECT_EQ(panel_.MSFlexGrid7->Rows(), 2);
  EXPECT_EQ(eingetragen, 1);

  // A kept offset of collector S2238 is offered as its own one.
  fragen_.clear();
  AktTolv.iername = "S2238";
  panel_.TmOffset = 5;
  panel_.MSFlexGrid7->SetRows(1);
  panel_.cmdAlleDateienImportieren->click();
  EXPECT_EQ(fragen_.front(),
            "Soll der Offset 619644600 für alle Dateien verwendet werden? [20.08.1989 19:30:00]");
}

// "Laden" imports the file named in Text16 with Text17's offset into memory file n; rows of
// another memory file in the same span do not hide its rows.
TEST_F(ImportPanelTest, LadenImportsTheNamedFileWithItsOffset) {
  rohdaten.Execute("INSERT INTO S0815 (TM, DateiNr, SatzNr, MEZ) VALUES (1370045000, 1, 99, 2)");
  panel_.Text16->setText(QString::fromStdString(ordner_ + "/S0815_0_130601.txt"));
  panel_.Text17->setText("100");
  panel_.cmdLadenDatei->click();
  EXPECT_EQ(RawRows(rohdaten,
                    "SELECT Tm, DateiNr, SatzNr FROM S0815 WHERE DateiNr = 0 "
                    "ORDER BY Tm"),
            (std::vector<std::string>{"1370044900|0|1", "1370045800|0|2"}));
  // Loaded again, nothing is stored twice.
  panel_.cmdLadenDatei->click();
  EXPECT_EQ(Zeilen().size(), 3u);
}

// "Alle Import In Kesk Tabelle" loads every listed file and stores its rows.
TEST_F(ImportPanelTest, AlleImportInKeskTabelleStoresEveryListedFile) {
  panel_.cmdAlleDateienLaden->click();
  panel_.cmdAlleDateienMitDatumEinlesen->click();
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"1370044800|0|1|5|1,5", "1370045700|0|2|6|2",
                                                "1370131200|0|3|7|3"}));
  EXPECT_EQ(panel_.Label3[7]->text().toStdString(), "Fertig S0815");
}

TEST_F(ImportPanelTest, OpeningAStoredFileSetsTheOffsetFromItsCreationTime) {
  panel_.MSFlexGrid7->SetRows(2);
  panel_.MSFlexGrid7->SetTextMatrix(1, 0, "S0815_0_130601.txt");
  panel_.MSFlexGrid7->SetRow(1);
  // The file's time as statx reports it (birth where the file system keeps it, else the last
  // change), on the local clock, less the summer hour.
  const std::string pfad = ordner_ + "/S0815_0_130601.txt";
  struct statx sx {};
  ASSERT_EQ(statx(AT_FDCWD, pfad.c_str(), 0, STATX_BTIME | STATX_MTIME, &sx), 0);
  const time_t zeit = (sx.stx_mask & STATX_BTIME) ? sx.stx_btime.tv_sec : sx.stx_mtime.tv_sec;
  struct tm lokal {};
  localtime_r(&zeit, &lokal);
  const int32_t wand = static_cast<int32_t>(timegm(&lokal));
  const int32_t ft = wand - GetSommerzeitOffset(platform::vb::Variant(wand));
  int32_t ftDatum = 0;
  const platform::vb::Variant datum = fDateiInfo(pfad, ftDatum);
  panel_.MSFlexGrid7_DblClick();
  EXPECT_EQ(panel_.MSFlexGrid4->Rows(), 3);
  EXPECT_EQ(panel_.TmOffset, ft - 1370045700);
  int32_t letzter = 1370045700;
  EXPECT_EQ(
      fragen_,
      (std::vector<std::string>{"DateTime Datei = " + platform::vb::CStr(datum) +
                                "\r\nletzter Eintrag = " + platform::vb::CStr(TmToDate(letzter)) +
                                "\r\nTmOffSet = " + std::to_string(ft - 1370045700)}));
  // A central station: the devices' time base, no message.
  fragen_.clear();
  AktTolv.IERTyp = "Quelm";
  panel_.MSFlexGrid7_DblClick();
  EXPECT_EQ(panel_.TmOffset, 315532800);
  EXPECT_TRUE(fragen_.empty());
  // A file that cannot be read changes nothing.
  panel_.MSFlexGrid7->SetTextMatrix(1, 0, "S0815_0_130609.txt");
  panel_.TmOffset = 5;
  panel_.MSFlexGrid7_DblClick();
  EXPECT_EQ(panel_.TmOffset, 5);
}

// A number beyond the Long range typed into a field, or given as the offset, is refused with a
// message naming the field: nothing is imported and the program goes on.
TEST_F(ImportPanelTest, NumbersBeyondTheLongRangeTypedByTheOperatorAreRefused) {
  const std::string gross = "99999999999";
  Schreiben("S0815_0_130601.txt", {Zeile(1, 1000, "5", "1"), Zeile(2, 1900, "6", "2")});
  ui::SetInputBoxAnswerer(
      [&](const std::string&, const std::string&, const std::string&) { return gross; });
  struct Fall {
    const char* name;
    std::function<void()> eingeben;
    QPushButton* taste;
    std::string meldung;
  };
  const Fall faelle[] = {
      {"DateiNr txt", [&] { panel_.Text5[0]->setText(QString::fromStdString(gross)); },
       panel_.cmdAlleDateienLaden, "Ungültige Eingabe DateiNr txt : " + gross},
      {"Laden",
       [&] {
         panel_.Text16->setText(QString::fromStdString(ordner_ + "/S0815_0_130601.txt"));
         panel_.Text17->setText(QString::fromStdString(gross));
       },
       panel_.cmdLadenDatei, "Ungültige Eingabe Offset : " + gross},
      {"Zählerstände", [&] { panel_.Text17->setText(QString::fromStdString(gross)); },
       panel_.cmdTolv_ImportInZstande, "Ungültige Eingabe Offset : " + gross},
      {"Offset-Frage",
       [&] {
         panel_.Text5[0]->setText("0");
         panel_.cmdAlleDateienLaden->click();
         panel_.MSFlexGrid7->SetRow(1);
       },
       panel_.cmdDateiImportieren, "Ungültiger Tm Offset : " + gross},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    f.eingeben();
    fragen_.clear();
    f.taste->click();
    ASSERT_FALSE(fragen_.empty());
    EXPECT_EQ(fragen_.back(), f.meldung);
    EXPECT_TRUE(Zeilen().empty());
    EXPECT_TRUE(Zaehlerstaende().empty());
  }
  EXPECT_EQ(panel_.TmOffset, 0);
  EXPECT_EQ(Dateien(), (std::vector<std::string>{"S0815_0_130601.txt", "S0815_0_130602.txt"}));
}

// A day-file line whose Tm lies beyond the Tm range is refused alone: the other lines are
// stored, its Tm cell turns red, the daily log names the file and the line, and the file keeps
// its name so that the operator sees it again. The readings tools refuse it as well.
TEST_F(ImportPanelTest, ADayFileLineWithATmBeyondTheRangeIsRefusedAlone) {
  Schreiben("S0815_0_130601.txt", {Zeile(1, 1370044800, "5", "1"), "S0815;2;x;99999999999;6;2;",
                                   Zeile(3, 1370046600, "7", "3")});
  panel_.cmdAlleDateienLaden->click();
  panel_.MSFlexGrid7->SetRow(1);
  panel_.cmdDateiImportieren->click();
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"1370044800|0|1|5|1", "1370046600|0|3|7|3"}));
  EXPECT_EQ(Dateien(), (std::vector<std::string>{"S0815_0_130601.txt", "S0815_0_130602.txt"}));
  ui::FlexGrid& inhalt = *panel_.MSFlexGrid4;
  inhalt.SetRow(2);
  inhalt.SetCol(3);
  EXPECT_EQ(inhalt.CellBackColor(), 255);
  const std::string zeile = "S0815_0_130601.txt Zeile 2 abgelehnt: Zeit 99999999999";
  EXPECT_NE(folder_.Log().find(zeile), std::string::npos) << folder_.Log();

  panel_.Text17->setText("0");
  panel_.cmdTolv_ImportInZstande->click();
  EXPECT_EQ(Zaehlerstaende(), (std::vector<std::string>{"11|1370044800|5", "11|1370046600|12",
                                                        "12|1370044800|1", "12|1370046600|4"}));
}

// "Datei Importieren" of a file of 100 lines with faults planted among them: every refused line
// is logged under its own line of the file with its own reason, also those after the line
// taken out for its time beyond the Tm range; the others are stored.
TEST_F(ImportPanelTest, EachRefusedLineIsLoggedUnderItsOwnLineOfTheFile) {
  int32_t voraus = DateVarToTm(platform::vb::Variant(platform::vb::Now())) + 7200;
  std::vector<std::string> zeilen;
  for (int i = 1; i <= 100; ++i) {
    const std::string wert = std::to_string(i);
    zeilen.push_back(Zeile(i, 1370044800 + (i - 1) * 900, wert, wert));
  }
  zeilen[4] = Zeile(5, 1370044800 + 4 * 900, "abc", "5");
  zeilen[9] = "S0815;10;x;99999999999;10;10;";
  zeilen[59] = Zeile(0, 1370044800 + 59 * 900, "60", "60");
  zeilen[60] = "S0815;61;x;" + std::to_string(1370044800 + 60 * 900) + ";61;;";
  zeilen[69] = Zeile(70, voraus, "70", "70");
  zeilen[79] = "S0815;99999999999;x;" + std::to_string(1370044800 + 79 * 900) + ";80;80;";
  Schreiben("S0815_0_130601.txt", zeilen);
  panel_.cmdAlleDateienLaden->click();
  panel_.MSFlexGrid7->SetRow(1);
  panel_.cmdDateiImportieren->click();
  EXPECT_EQ(Zeilen().size(), 94u);
  EXPECT_EQ(panel_.lbStatusEinlesen->text().toStdString(),
            "S0815_0_130601.txt : 94 importiert, 6 abgewiesen");
  const std::string log = platform::text::Cp1252ToUtf8(folder_.Log());
  const std::string datei = "S0815_0_130601.txt Zeile ";
  const std::string abgewiesen[] = {
      datei + "5 abgewiesen : Satz auf Pos 5 : Wert ungültig in Eingang 1 : abc",
      datei + "10 abgelehnt: Zeit 99999999999 außerhalb des Tm-Bereichs",
      datei + "60 abgewiesen : Satznummer = 0. [Nicht erlaubt]",
      datei + "61 abgewiesen : Satz unvollständig auf Pos 61 : 1 von 2 Werten",
      datei +
          "70 abgewiesen : Zeit liegt mehr als eine Stunde nach der PC-Zeit : " + TmToText(voraus),
      datei + "80 abgewiesen : Satznummer ungültig : 99999999999",
  };
  for (const std::string& zeile : abgewiesen) {
    EXPECT_NE(log.find(zeile + "\r\n"), std::string::npos) << zeile << "\n" << log;
  }
  for (const char* falsch : {"59", "69", "79"}) {
    EXPECT_EQ(log.find(datei + falsch + " "), std::string::npos) << falsch;
  }
}

// A stored file without the time column, or whose last time lies beyond the Tm range, is
// refused when it is opened, with a message saying why; the offset stays. "Alle Import In Kesk
// Tabelle" passes such a file by and imports the others.
TEST_F(ImportPanelTest, OpeningAFileThatDoesNotFitIsRefusedWithAMessage) {
  Schreiben("S0815_0_130603.txt", {"S0815;4"});
  Schreiben("S0815_0_130604.txt", {Zeile(5, 1370304000, "8", "4"), "S0815;6;x;99999999999;9;9;"});
  const std::pair<std::string, std::string> faelle[] = {
      {"S0815_0_130603.txt", "S0815_0_130603.txt abgelehnt: zu wenige Spalten"},
      {"S0815_0_130604.txt",
       "S0815_0_130604.txt abgelehnt: letzte Zeit 99999999999 außerhalb des Tm-Bereichs"}};
  for (const auto& [name, grund] : faelle) {
    SCOPED_TRACE(name);
    panel_.MSFlexGrid7->SetRows(2);
    panel_.MSFlexGrid7->SetTextMatrix(1, 0, name);
    panel_.MSFlexGrid7->SetRow(1);
    panel_.TmOffset = 5;
    fragen_.clear();
    panel_.MSFlexGrid7_DblClick();
    EXPECT_EQ(panel_.TmOffset, 5);
    ASSERT_EQ(fragen_.size(), 1u);
    EXPECT_NE(fragen_[0].find(grund), std::string::npos) << fragen_[0];
    EXPECT_NE(platform::text::Cp1252ToUtf8(folder_.Log()).find(grund), std::string::npos);
  }

  panel_.cmdAlleDateienLaden->click();
  ASSERT_EQ(panel_.MSFlexGrid7->Rows(), 5);
  panel_.cmdAlleDateienMitDatumEinlesen->click();
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"1370044800|0|1|5|1,5", "1370045700|0|2|6|2",
                                                "1370131200|0|3|7|3"}));
}

TEST_F(ImportPanelTest, DayCheckFindsMissingAndBackwardTimes) {
  struct Fall {
    std::vector<std::string> tm;
    int32_t rc;
  };
  const Fall faelle[] = {
      {{}, -1},
      {{"x", "y"}, -1},
      {{"100"}, -1},
      {{"x", "100", "200", "y"}, 0},
      {{"200", "100"}, -2},
      {{"100", "x", "200"}, -3},
      {{"200", "x", "100"}, -3},
  };
  for (const Fall& f : faelle) {
    ui::FlexGrid& grid = *panel_.MSFlexGrid4;
    grid.SetCols(4);
    grid.SetRows(static_cast<int32_t>(f.tm.size()) + 1);
    for (size_t i = 0; i < f.tm.size(); ++i)
      grid.SetTextMatrix(static_cast<int32_t>(i) + 1, 3, f.tm[i]);
    fragen_.clear();
    panel_.cmdTagPruefen->click();
    const std::vector<std::string> erwartet =
        f.rc == 0 ? std::vector<std::string>{}
                  : std::vector<std::string>{"Fehler in der Tabelle rc = " + std::to_string(f.rc)};
    EXPECT_EQ(fragen_, erwartet) << f.tm.size();
  }
}

}  // namespace
}  // namespace orvo
