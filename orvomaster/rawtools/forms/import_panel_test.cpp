#include "orvomaster/rawtools/forms/import_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <functional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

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
    testing::CreateRawTable("S0815", 4, false);
    DatenPath = folder_ / "Daten/";
    ordner_ = folder_ / "Daten/S0815";
    fs::create_directories(ordner_);
    Schreiben("S0815_0_130601.txt", {Zeile(1, 1370044800, "5", "1,5"),
                                     Zeile(2, 1370045700, "6", "2")});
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

}  // namespace
}  // namespace orvo
