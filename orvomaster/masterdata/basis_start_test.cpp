/*
 * Tests the start in a DB005 folder whose basis file holds company 1. MandantNr and DBPath are
 * cleared so the start must find them again. Message boxes are recorded as "title: prompt" and
 * answered with OK. TearDown removes the answerer, resets the Windows folder and clears the
 * masterdata state.
 */
#include "orvomaster/masterdata/basis_start.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ini/ini_path.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// A start folder of Mandant 005 whose basis file holds company 1; the message boxes shown
// are collected with their titles.
class BasisStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMasterdataState();
    AddCompany(folder_.BasisFile(), "Stadtwerke", "CHF");
    MandantNr.clear();  // found again from the folder DB005
    DBPath.clear();
    platform::ui::SetMsgBoxAnswerer(
        [this](const std::string& prompt, int, const std::string& title) {
          boxes_.push_back(title + ": " + prompt);
          return platform::ui::vbOK;
        });
  }
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer(nullptr);
    // Resets the Windows folder, so a later test does not read this test's win.ini.
    platform::ini::SetWindowsFolder("");
    ResetMasterdataState();
  }

  static void AddCompany(const std::string& file, const std::string& name,
                         const std::string& currency) {
    platform::db::dao::Database database = platform::db::dao::DBEngine().OpenDatabase(file);
    database.Execute("CREATE TABLE Firmendaten (Nr LONG, FirmenName TEXT(50), Waehrung TEXT(5))");
    database.Execute("INSERT INTO Firmendaten (Nr, FirmenName, Waehrung) VALUES (1, '" + name +
                     "', '" + currency + "')");
    database.Close();
  }

  // The folder is not opened, so it is OeffneBasisMDBStart that has to open the basis file.
  DaoBasisFolder folder_{/*open=*/false};
  std::vector<std::string> boxes_;
};

TEST_F(BasisStartTest, OpensTheBasisOfTheMandantAndLoadsTheCompany) {
  folder_.WriteFile("win/win.ini", "[intl]\r\nsCurrency=CHF\r\n");
  platform::ini::SetWindowsFolder(folder_ / "win");
  OeffneBasisMDBStart("basis.mdb");
  EXPECT_EQ(MandantNr, "005");
  EXPECT_EQ(DBPath, ".\\DB005\\");
  EXPECT_FALSE(AktVerzeichnis.empty());
  // -1 is what BasisOffen holds after a successful open.
  EXPECT_EQ(BasisOffen, -1);
  EXPECT_TRUE(daoBasis.IsOpen());
  EXPECT_EQ(RechnerWaehrung, "CHF");
  EXPECT_EQ(FirmenName, "Stadtwerke");
  EXPECT_TRUE(boxes_.empty());  // CHF on both sides
}

TEST_F(BasisStartTest, AMissingBasisIsReportedAndNotCreated) {
  std::remove(folder_.BasisFile().c_str());
  // The base database is open through ADO on another file: the company still loads.
  std::string other = folder_ / "anderswo.mdb";
  // Creates a second file holding a company with EUR and opens adobasis on it, so FirmenDatenLaden
  // finds a company while the DAO open fails.
  platform::db::OpenSqliteSession(other, /*create=*/true);
  AddCompany(other, "über ADO", "EUR");
  adobasis.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + other);

  OeffneBasisMDBStart("basis.mdb");
  EXPECT_EQ(BasisOffen, 0);
  EXPECT_FALSE(daoBasis.IsOpen());
  EXPECT_FALSE(Exists(folder_.BasisFile()));
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_EQ(boxes_[0],
            "Orvo Kostenstellen: Fehler beim öffnen der Datenbank : .\\DB005\\basis.mdb");
  // The failed open is also written to the log with this prefix.
  EXPECT_NE(folder_.LogText().find("Fehler bei OeffneBasisMDB V3: "), std::string::npos);
  EXPECT_EQ(RechnerWaehrung, "€");  // no win.ini: the regional settings' symbol
  EXPECT_EQ(FirmenName, "über ADO");
}

TEST_F(BasisStartTest, WithoutAnyDatabaseTheStartGoesOn) {
  std::remove(folder_.BasisFile().c_str());
  FirmenName = "vorher";
  OeffneBasisMDBStart("basis.mdb");
  EXPECT_EQ(boxes_.size(), 1u);
  // With neither database reachable, FirmenName keeps its earlier value and exactly one box is
  // shown.
  EXPECT_EQ(FirmenName, "vorher");
  EXPECT_FALSE(Exists(folder_.BasisFile()));
}

}  // namespace
}  // namespace orvo
