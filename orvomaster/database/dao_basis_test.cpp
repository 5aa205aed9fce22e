/*
 * Tests how the basis database is opened and closed through DAO with the open flags. A flag of -1
 * skips the open, and a missing file fails without being created. An empty file fails as an
 * unrecognized format and stays empty, and closing acts only while BasisOffen is set.
 * DaoBasisFolder gives each test a DBPath folder and a log, and with open=false it leaves daoBasis
 * closed; LogText returns the logged lines for checking.
 */
#include "orvomaster/database/dao_basis.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;

// Reports only whether the path exists; it is used to show that a failed open created no file.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

TEST(OeffneBasisMDBTest, AnOpenFlagLeavesTheHandleAlone) {
  DaoBasisFolder folder(/*open=*/false);
  dao::Database database;
  int16_t isOpen = -1;
  // The file is missing, yet the call succeeds because the flag already says open, so no open is
  // tried.
  EXPECT_TRUE(OeffneBasisMDB(database, DBPath, "fehlt.mdb", isOpen));
  EXPECT_FALSE(database.IsOpen());
  EXPECT_EQ(isOpen, -1);
}

TEST(OeffneBasisMDBTest, OpensTheFileOfTheStoredFolder) {
  DaoBasisFolder folder(/*open=*/false);
  int16_t isOpen = 0;
  ASSERT_TRUE(OeffneBasisMDB(daoBasis, DBPath, "basis.mdb", isOpen));  // ".\DB005\"
  EXPECT_EQ(isOpen, -1);
  // Creating a table shows that the handle is open for writing. The lookup by "T" finds "t"
  // because table names are compared without regard to case.
  daoBasis.Execute("CREATE TABLE t (a LONG)");
  EXPECT_EQ(daoBasis.TableDefs().Item("T").Name(), "t");
}

TEST(OeffneBasisMDBTest, AMissingFileIsAnErrorAndIsNotCreated) {
  DaoBasisFolder folder(/*open=*/false);
  int16_t isOpen = 0;
  EXPECT_FALSE(OeffneBasisMDB(daoBasis, DBPath, "fehlt.mdb", isOpen));
  EXPECT_EQ(isOpen, 0);
  EXPECT_FALSE(daoBasis.IsOpen());
  EXPECT_FALSE(Exists(folder / "DB005/fehlt.mdb"));
  EXPECT_FALSE(LetzterFehler.empty());
  // The CR before "Programm wird beendet" is a blank in the one line of the log.
  EXPECT_NE(folder.LogText().find("Fehler bei OeffneBasisMDB V3:   " + LetzterFehler +
                                  " Programm wird beendet"),
            std::string::npos);
}

TEST(OeffneBasisMDBTest, AnEmptyFileIsNoDatabaseAndStaysEmpty) {
  DaoBasisFolder folder(/*open=*/false);
  // This is a 0-byte file, which the engine would otherwise take for an empty database.
  folder.WriteFile("DB005/leer.mdb", "");
  int16_t isOpen = 0;
  EXPECT_FALSE(OeffneBasisMDB(daoBasis, DBPath, "leer.mdb", isOpen));
  EXPECT_EQ(isOpen, 0);
  EXPECT_FALSE(daoBasis.IsOpen());
  EXPECT_NE(LetzterFehler.find("Unerkanntes Datenbankformat"), std::string::npos);
  EXPECT_NE(folder.LogText().find("Fehler bei OeffneBasisMDB V3:"), std::string::npos);

  // V2OpenDatenbank goes through the same 0-byte check, and the file must still be empty
  // afterwards.
  EXPECT_FALSE(V2OpenDatenbank(daoBasis, DBPath, "leer.mdb"));
  EXPECT_EQ(BasisOffen, 0);
  EXPECT_EQ(folder.ReadFile("DB005/leer.mdb"), "");
}

TEST(V2OpenDatenbankTest, OpensOnceAndLogsUnderFehlersuche) {
  DaoBasisFolder folder(/*open=*/false);
  // The check of the command line ignores case, so "fehlersuche" in lower case turns the logging
  // on.
  Kommandozeile = "-M5 fehlersuche";
  ASSERT_TRUE(V2OpenDatenbank(daoBasis, DBPath, "basis.mdb"));
  EXPECT_EQ(BasisOffen, -1);
  EXPECT_TRUE(daoBasis.IsOpen());
  dao::Database other;
  // BasisOffen is already -1, so the second call returns true without touching `other`.
  EXPECT_TRUE(V2OpenDatenbank(other, DBPath, "basis.mdb"));
  EXPECT_FALSE(other.IsOpen());  // already open: nothing opened
  std::string log = folder.LogText();
  EXPECT_NE(log.find("V2OpenDatenbank : DB geöffnet .\\DB005\\basis.mdb"), std::string::npos);
  EXPECT_NE(log.find("V2OpenDatenbank : DB bereits geöffnet"), std::string::npos);
}

TEST(V2OpenDatenbankTest, AMissingFileClearsTheFlagAndLogs) {
  DaoBasisFolder folder(/*open=*/false);
  EXPECT_FALSE(V2OpenDatenbank(daoBasis, DBPath, "fehlt.mdb"));
  EXPECT_EQ(BasisOffen, 0);
  EXPECT_FALSE(Exists(folder / "DB005/fehlt.mdb"));
  // In the V2 message the fixed text comes before LetzterFehler.
  EXPECT_NE(folder.LogText().find("Fehler bei OeffneBasisMDB V2:  Programm wird beendet  " +
                                  LetzterFehler),
            std::string::npos);
  EXPECT_EQ(folder.LogText().find("DB geöffnet"), std::string::npos);  // no FEHLERSUCHE
}

TEST(CloseDatenbankBasisTest, ClosesOnlyWhileTheFlagIsSet) {
  DaoBasisFolder folder;
  // With the flag at 0, the open handle is left open and 0 is returned.
  BasisOffen = 0;
  EXPECT_EQ(CloseDatenbankBasis(daoBasis), 0);
  EXPECT_TRUE(daoBasis.IsOpen());

  BasisOffen = -1;
  // The copy shares the same database, so closing through daoBasis closes it too.
  dao::Database kept = daoBasis;  // another reference to the same database
  EXPECT_EQ(CloseDatenbankBasis(daoBasis), 0);
  EXPECT_EQ(BasisOffen, 0);
  EXPECT_FALSE(kept.IsOpen());
  EXPECT_FALSE(daoBasis.IsOpen());
}

TEST(CloseDatenbankBasisTest, AHandleNeverOpenedIsAnError) {
  DaoBasisFolder folder(/*open=*/false);
  BasisOffen = -1;
  // Closing a handle that was never opened raises 91 (object variable not set), which is logged
  // and returned.
  EXPECT_EQ(CloseDatenbankBasis(daoBasis), 91);
  EXPECT_NE(folder.LogText().find("Fehler in CloseDatenbankBasis : " + LetzterFehler),
            std::string::npos);
}

}  // namespace
}  // namespace orvo
