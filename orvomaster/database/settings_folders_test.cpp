#include "orvomaster/database/settings_folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"

namespace orvo {
namespace {

// A start folder of Mandant 005 (".\DB005\" holds the log); the command line names the
// Mandant and AktVerzeichnis is the start folder, as at a real start.
class SettingsFoldersTest : public ::testing::Test {
 protected:
  SettingsFoldersTest() {
    Kommandozeile = "-M005";
    AktVerzeichnis = start_.path();
  }

  MandantStartFolder start_{"005"};
};

TEST_F(SettingsFoldersTest, OpeningReadsTheMandantAndItsFolders) {
  start_.WriteFile("Orvo.INI",
                   "[Orvo]\r\nDBPATH005=D:\\Daten\\DB005\r\nOrvoProgDir005=D:\\Prog\\\r\n"
                   "[005]\r\nDatenPath=D:\\Daten\r\n");
  MandantNr.clear();
  BasisDBName.clear();
  const EinstellungenOrdner ordner = EinstellungenLesen();
  EXPECT_EQ(ordner.mandant, "005");
  EXPECT_EQ(ordner.dbPath, "D:\\Daten\\DB005\\");
  EXPECT_EQ(ordner.datenPath, "D:\\Daten\\");
  EXPECT_EQ(ordner.progDir, "D:\\Prog\\");
  EXPECT_EQ(MandantSuffix, "005");
  EXPECT_EQ(DBPath, ordner.dbPath);
  EXPECT_EQ(BasisDBName, "basis.mdb");
}

TEST_F(SettingsFoldersTest, WithoutStoredProgramFolderTheStandardOne) {
  const EinstellungenOrdner ordner = EinstellungenLesen();
  EXPECT_EQ(ordner.dbPath, ".\\DB005\\");
  EXPECT_EQ(ordner.datenPath, ".\\");
  EXPECT_EQ(ordner.progDir, "c:\\Orvo\\Programme\\");
  EXPECT_EQ(ProgDir, "c:\\Orvo\\Programme\\");
}

TEST(OrdnerAusBasisDateiTest, TheFileFolderAndTheFolderAbove) {
  const struct {
    const char* datei;
    const char* db;
    const char* daten;
  } cases[] = {
      {"C:\\Daten\\DB0001\\basis.mdb", "C:\\Daten\\DB0001", "C:\\Daten"},
      {"/srv/orvo/DB005/basis.mdb", "/srv/orvo/DB005", "/srv/orvo"},
      // Any file name and folder name, not only "basis.mdb" in "DB" and four digits.
      {"/srv/Werte/Mandant_5/Basis_alt.mdb", "/srv/Werte/Mandant_5", "/srv/Werte"},
      {"/DB005/basis.mdb", "/DB005", "/"},
      {".\\DB005\\basis.mdb", ".\\DB005", "."},
  };
  for (const auto& c : cases) {
    std::optional<OrdnerAusDatei> ordner = OrdnerAusBasisDatei(c.datei);
    ASSERT_TRUE(ordner.has_value()) << c.datei;
    EXPECT_EQ(ordner->dbPath, c.db) << c.datei;
    EXPECT_EQ(ordner->datenPath, c.daten) << c.datei;
  }
  // Too short to have a folder above: the boxes keep their texts.
  for (const char* datei : {"basis.mdb", "DB005\\basis.mdb", "/basis.mdb", "", "x.mdb"}) {
    EXPECT_FALSE(OrdnerAusBasisDatei(datei).has_value()) << datei;
  }
}

TEST_F(SettingsFoldersTest, SavingWritesThisInstallationsIniAndReadsItBack) {
  start_.WriteFile("Orvo.INI", "[Allgemein]\r\nLeft=10\r\n");
  std::string prog_dir = "E:\\Orvo\\Prog";
  EinstellungenSpeichern("E:\\Daten\\DB005", "E:\\Daten", prog_dir);
  EXPECT_EQ(prog_dir, "E:\\Orvo\\Prog\\");
  EXPECT_EQ(start_.ReadFile("Orvo.INI"),
            "[Allgemein]\r\nLeft=10\r\n\r\n"
            "[005]\r\nDatenPath=E:\\Daten\r\nOrvoProgDir005=E:\\Orvo\\Prog\\\r\n\r\n"
            "[Orvo]\r\nDBPATH005=E:\\Daten\\DB005\r\nOrvoProgDir005=E:\\Orvo\\Prog\\\r\n");
  EXPECT_EQ(ProgDir, "E:\\Orvo\\Prog\\");
  EXPECT_EQ(DBPath, "E:\\Daten\\DB005\\");
  EXPECT_EQ(DatenPath, "E:\\Daten\\");
  // Nothing else is written: the start folder holds the INI file (with the lock file of its
  // writes) and the Mandant's folder.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(start_.path())) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"DB005", "Orvo.INI", "Orvo.INI.lock"}));
}

TEST_F(SettingsFoldersTest, AProgramFolderEndingInASeparatorIsKept) {
  for (const char* folder : {"E:\\Prog\\", "/opt/orvo/"}) {
    std::string prog_dir = folder;
    EinstellungenSpeichern("x", "y", prog_dir);
    EXPECT_EQ(prog_dir, folder);
    EXPECT_EQ(ProgDir, folder);
  }
}

TEST_F(SettingsFoldersTest, TheIniFileIsTheOneOfTheStartFolder) {
  EXPECT_EQ(EinstellungenIniDatei(), start_.path() + "\\Orvo.INI");
  AktVerzeichnis.clear();
  EXPECT_EQ(EinstellungenIniDatei(), ".\\Orvo.INI");
}

}  // namespace
}  // namespace orvo
