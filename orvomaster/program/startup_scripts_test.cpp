// The operator's scripts at start and after the unattended cycle, in a start folder whose data
// folder is ".\Daten\".
#include "orvomaster/program/startup_scripts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

// The line a recording script appends: its argument count and arguments.
constexpr const char* kAufzeichner = "echo \"$# $*\" >> \"$(dirname \"$0\")/lauf.txt\"\n";

class StartScriptsTest : public ::testing::Test {
 public:
  StartScriptsTest() {
    start_.WriteFile("Daten/.keep", "");
    DatenPath = ".\\Daten\\";
  }
  void Ini(const char* key, const std::string& wert) {
    platform::ini::WritePrivateProfileString("ADOMaster600", key, wert, kOrvoIni);
  }
  std::string Ini(const char* key) {
    return platform::ini::ReadIniString("ADOMaster600", key, kOrvoIni, "<fehlt>");
  }
  // The recording's lines once `n` runs reported (bounded wait).
  std::string Lauf(const std::string& ordner, size_t n) {
    std::string text;
    for (int i = 0; i < 1000; ++i) {
      text = start_.ReadFile(ordner + "/lauf.txt");
      if (static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) >= n) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return text;
  }

  MandantStartFolder start_{"600"};
  StartSchritte schritte_;
  std::string ende_, start_pfad_;
};

TEST_F(StartScriptsTest, MissingScriptsAreCreatedWhereTheirCasesSay) {
  struct Fall {
    const char* name;
    std::function<void(StartScriptsTest&)> vorher;
    const char* ende;
    const char* start;
  };
  const std::vector<Fall> faelle = {
      // A first start: both created in the data folder, both keys pointing at them.
      {"leer", [](StartScriptsTest&) {}, ".\\Daten\\MasterEnde.sh", ".\\Daten\\MasterStart.sh"},
      // A named end script that is missing goes back to the default, key rewritten.
      {"ende fehlt", [](StartScriptsTest& t) { t.Ini("MasterBatch", ".\\Daten\\weg.bat"); },
       ".\\Daten\\MasterEnde.sh", ".\\Daten\\MasterStart.sh"},
      // A named start script that is missing is created where it is named.
      {"start fehlt",
       [](StartScriptsTest& t) { t.Ini("MasterBatchStart", ".\\Daten\\Vor Lauf.bat"); },
       ".\\Daten\\MasterEnde.sh", ".\\Daten\\Vor Lauf.bat"},
      // An existing but empty end script counts as missing and is written anew.
      {"ende leer",
       [](StartScriptsTest& t) {
         t.Ini("MasterBatch", ".\\Daten\\MasterEnde.sh");
         t.start_.WriteFile("Daten/MasterEnde.sh", "");
       },
       ".\\Daten\\MasterEnde.sh", ".\\Daten\\MasterStart.sh"},
      // Existing scripts are kept as they are.
      {"vorhanden",
       [](StartScriptsTest& t) {
         t.Ini("MasterBatch", ".\\Daten\\Eigenes Ende.bat");
         t.start_.WriteFile("Daten/Eigenes Ende.sh", "echo eigen\n");
       },
       ".\\Daten\\Eigenes Ende.bat", ".\\Daten\\MasterStart.sh"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Ini("MasterBatch", "");
    Ini("MasterBatchStart", "");
    std::remove((start_ / "Daten/MasterEnde.sh").c_str());
    std::remove((start_ / "Daten/MasterStart.sh").c_str());
    f.vorher(*this);
    StartSkripteLesen(schritte_, ende_, start_pfad_);
    EXPECT_EQ(ende_, f.ende);
    EXPECT_EQ(start_pfad_, f.start);
    EXPECT_EQ(Ini("MasterBatch"), f.ende);
    EXPECT_EQ(Ini("MasterBatchStart"), f.start);
    if (ende_ == ".\\Daten\\MasterEnde.sh") {
      EXPECT_NE(start_.ReadFile("Daten/MasterEnde.sh").find("NACH dem Zyklischem"),
                std::string::npos);
    }
  }
  EXPECT_EQ(start_.ReadFile("Daten/MasterStart.sh"),
            "#!/bin/sh\n# Dieser Batch wird immer VOR dem Zyklischem Datenauslesen vom Orvo Master "
            "gestartet.\n");
  EXPECT_EQ(start_.ReadFile("Daten/Vor Lauf.sh"), start_.ReadFile("Daten/MasterStart.sh"));
  EXPECT_EQ(start_.ReadFile("Daten/Eigenes Ende.sh"), "echo eigen\n");
  EXPECT_EQ(start_.Log().find("Fehler load ADO_Master"), std::string::npos);
}

TEST_F(StartScriptsTest, TheStartScriptRunsWithoutAndTheEndScriptWithDateAndTime) {
  start_.WriteFile("Daten/Mit Blank/Vor.sh", kAufzeichner);
  start_.WriteFile("Daten/Mit Blank/Nach.sh", kAufzeichner);
  StartSkriptAusfuehren(".\\Daten\\Mit Blank\\Vor.bat");
  EXPECT_EQ(Lauf("Daten/Mit Blank", 1), "0 \n");
  EndeSkriptNachZyklus(".\\Daten\\Mit Blank\\Nach.bat");
  EXPECT_EQ(Lauf("Daten/Mit Blank", 2), "0 \n2 10.12.2026 06:38:46\n");
  const std::string log = start_.Log();
  EXPECT_NE(log.find("\tStarte MasterbatchStart .\\Daten\\Mit Blank\\Vor.bat\r\n"),
            std::string::npos);
  EXPECT_NE(log.find("\tStarte Masterbatch .\\Daten\\Mit Blank\\Nach.bat\r\n"), std::string::npos);

  // A missing end script is created with its two lines and not run.
  EndeSkriptNachZyklus(".\\Daten\\Neu.bat");
  EXPECT_EQ(
      start_.ReadFile("Daten/Neu.sh"),
      "#!/bin/sh\n# Dieser Batch wird immer nach dem Zyklischem Datenauslesen vom Orvo "
      "Master gestartet.\n# Als Parameter $1 wird das aktuelle Datum mit Uhrzeit übergeben\n");
  EXPECT_EQ(start_.Log().find("Starte Masterbatch .\\Daten\\Neu"), std::string::npos);
  // A missing start script is not run.
  StartSkriptAusfuehren(".\\Daten\\Fehlt.bat");
  EXPECT_EQ(start_.Log().find("Starte MasterbatchStart .\\Daten\\Fehlt"), std::string::npos);
}

}  // namespace
}  // namespace orvo
