/*
 * Tests the Mandant installation in temporary folders. NeueMandantDatenbanken and
 * NeueLeereDatenbank must write complete SQLite files that both DAO and the Jet ADO provider open.
 * On refusal they must raise VbError 58, 76 or 52 and leave the folder listing unchanged.
 * MandantDesDatenbankordners is checked against a table of folder names, and the installer
 * program, run as a separate process, is checked for its exit codes. Names and AdoTables read
 * folders and catalogs for the comparisons, and ErrorOf gives the error number a call raised.
 */
#include "orvomaster/database/schema/mandant_install.h"

#include <dirent.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orvomaster/database/schema/testing/run_program.h"
#include "platform/db/connection.h"
#include "platform/db/dao_engine.h"
#include "platform/db/recordset.h"
#include "platform/db/schema.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using namespace platform::db;
using platform::vb::ErrorOf;

// The names in a folder, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  // A folder that cannot be opened gives an empty list.
  if (DIR* dir = opendir(folder.c_str())) {
    while (dirent* entry = readdir(dir)) {
      std::string name = entry->d_name;
      // Hidden names such as '.keep' are kept, so a left-over temporary file would show up.
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
  }
  // Sorted by byte value, with upper case first, so 'Rohdaten.mdb' comes before 'basis.mdb'.
  std::sort(names.begin(), names.end());
  return names;
}

// The tables of a database file, as the ADO Jet provider lists them.
std::vector<std::string> AdoTables(const std::string& path) {
  Connection connection;
  connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path);
  std::vector<std::string> tables;
  for (const CatalogTable& table : CatalogTables(connection)) {
    // Only entries of type TABLE count, so a database without tables gives an empty list.
    if (table.Type == "TABLE") tables.push_back(table.Name);
  }
  connection.Close();
  return tables;
}

class MandantInstallTest : public ::testing::Test {
 protected:
  // Closing the default workspace after each test keeps a pending transaction from reaching the
  // next test, where the basis transaction would then fail.
  ~MandantInstallTest() override { dao::DBEngine().Workspaces(0).Close(); }
  platform::fs::TempFolder folder_;
};

TEST_F(MandantInstallTest, WritesBothDatabasesIntoAFreshFolder) {
  NeueMandantDatenbanken(folder_.path());
  EXPECT_THAT(Names(folder_.path()), ElementsAre("Rohdaten.mdb", "basis.mdb"));

  // The basis database holds the shipped tables, through DAO and through ADO.
  dao::Database basis = dao::DBEngine().OpenDatabase(folder_ / "basis.mdb");
  EXPECT_EQ(basis.TableDefs().Item("zaehler").Fields().Item("LZNR").Type(), dbLong);
  basis.Close();
  std::vector<std::string> tables = AdoTables(folder_ / "basis.mdb");
  EXPECT_NE(std::find(tables.begin(), tables.end(), "IER"), tables.end());

  // The raw-data database is an empty SQLite database and takes tables.
  EXPECT_EQ(folder_.ReadFile("Rohdaten.mdb").substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_THAT(AdoTables(folder_ / "Rohdaten.mdb"), IsEmpty());
  // Opened under a lowercase name, which relies on the file being found without regard to case.
  dao::Database raw = dao::DBEngine().OpenDatabase(folder_ / "rohdaten.mdb");
  EXPECT_EQ(raw.TableDefs().Count(), 0);
  // Creating a table shows that the empty file takes tables, as the raw-data update needs.
  raw.Execute("CREATE TABLE MINMAXTM (TABELLE TEXT)");
  EXPECT_EQ(raw.TableDefs().Count(), 1);
  raw.Close();
}

TEST_F(MandantInstallTest, TakesAStoredRelativePath) {
  // The folder is entered, so the relative stored path below is resolved inside it.
  platform::fs::TempFolder start(/*enter=*/true);
  // Writing the file also makes DB001, since the installation refuses a missing folder.
  start.WriteFile("DB001/.keep", "");
  NeueMandantDatenbanken("DB001\\");
  // LOG001 appears because the folder name DB001 gives the Mandant 001.
  EXPECT_THAT(Names(start / "DB001"), ElementsAre(".keep", "LOG001", "Rohdaten.mdb", "basis.mdb"));
}

TEST_F(MandantInstallTest, AMandantFolderGetsTheOnlineLogTemplate) {
  folder_.WriteFile("DB007/.keep", "");
  // A raw status of 0 is also a normal exit with code 0, so the status needs no decoding here.
  EXPECT_EQ(RunProgram(ORVO_NEW_MANDANT_PROGRAM, {folder_ / "DB007"}), 0);
  EXPECT_THAT(Names(folder_ / "DB007/LOG007"), ElementsAre("QuelmLog.mdb"));
  Connection connection;
  connection.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                  folder_ / "DB007/LOG007/QuelmLog.mdb");
  // The insert and the read-back show that the template's Online table takes an integer time and a
  // text message.
  connection.Execute("INSERT INTO Online (Tm, msg) VALUES (1741169700, 'y0001;G9;000x')");
  Recordset rows = connection.Execute("SELECT Tm, msg FROM Online");
  EXPECT_EQ(rows.Fields("Tm").Value(), platform::vb::Variant::Long(1741169700));
  EXPECT_EQ(rows.Fields("msg").Value(), platform::vb::Variant(std::string("y0001;G9;000x")));
  rows.Close();
  connection.Close();

  // A template that is there already stays as it is.
  folder_.WriteFile("DB008/LOG008/QuelmLog.mdb", "eigene Vorlage");
  // NeueQuelmLogVorlage returns at its Exists check before writing a template, so the existing
  // file stays as it is.
  NeueMandantDatenbanken(folder_ / "DB008");
  EXPECT_EQ(folder_.ReadFile("DB008/LOG008/QuelmLog.mdb"), "eigene Vorlage");
}

TEST_F(MandantInstallTest, TheMandantOfADatabaseFolder) {
  struct Case {
    const char* folder;
    const char* mandant;
  };
  // 'DB' alone is too short, 'DB01a' has a non-digit and 'Daten' lacks the prefix, so each gives
  // ''. Trailing separators are trimmed first, and lowercase 'db' counts.
  for (const Case& c : {Case{"/srv/orvo/DB001", "001"}, Case{".\\DB5000\\", "5000"},
                        Case{"/srv/orvo/db012/", "012"}, Case{"/srv/orvo/DB", ""},
                        Case{"/srv/orvo/DB01a", ""}, Case{"/srv/orvo/Daten", ""}}) {
    EXPECT_EQ(MandantDesDatenbankordners(c.folder), c.mandant) << c.folder;
  }
}

TEST_F(MandantInstallTest, RefusesToOverwriteAndWritesNothing) {
  // Either file, in any letter case, stops the whole installation.
  for (const char* existing : {"basis.mdb", "BASIS.MDB", "Rohdaten.mdb", "rohdaten.mdb"}) {
    // A fresh folder on each round, so each existing name is tested alone.
    SCOPED_TRACE(existing);
    platform::fs::TempFolder folder;
    folder.WriteFile(existing, "alte Daten");
    EXPECT_EQ(ErrorOf([&] { NeueMandantDatenbanken(folder.path()); }),
              platform::vb::kErrFileAlreadyExists);
    // Only the old file remains, because the refusal comes before any pending file or LOG folder
    // is made.
    EXPECT_THAT(Names(folder.path()), ElementsAre(existing));
    EXPECT_EQ(folder.ReadFile(existing), "alte Daten");
  }
  // A second installation into the same folder.
  NeueMandantDatenbanken(folder_.path());
  // The second run meets the files of the first, refuses, and leaves the two databases.
  EXPECT_EQ(ErrorOf([&] { NeueMandantDatenbanken(folder_.path()); }),
            platform::vb::kErrFileAlreadyExists);
  EXPECT_THAT(Names(folder_.path()), ElementsAre("Rohdaten.mdb", "basis.mdb"));
}

TEST_F(MandantInstallTest, AMissingFolderIsNotCreated) {
  EXPECT_EQ(ErrorOf([&] { NeueMandantDatenbanken(folder_ / "DB002"); }),
            platform::vb::kErrPathNotFound);
  // DB002 was not created.
  EXPECT_THAT(Names(folder_.path()), IsEmpty());
}

TEST_F(MandantInstallTest, AnEmptyDatabaseForAFurtherDBNumber) {
  // The trailing '/' is trimmed before the folder is checked.
  NeueLeereDatenbank(folder_.path() + "/", "ZStaende.mdb");
  EXPECT_THAT(Names(folder_.path()), ElementsAre("ZStaende.mdb"));
  EXPECT_EQ(folder_.ReadFile("ZStaende.mdb").substr(0, 16), std::string("SQLite format 3\0", 16));
  EXPECT_THAT(AdoTables(folder_ / "ZStaende.mdb"), IsEmpty());

  // Each refusal leaves the folder as it was.
  struct Case {
    std::string folder;
    std::string name;
    int error;
  };
  // 'zstaende.MDB' is refused although its case differs, since existing names are found without
  // regard to case.
  for (const Case& c : std::vector<Case>{
           {folder_.path(), "zstaende.MDB", platform::vb::kErrFileAlreadyExists},
           {folder_ / "DB002", "Export.mdb", platform::vb::kErrPathNotFound},
           {folder_.path(), "", platform::vb::kErrBadFileNameOrNumber},
           {folder_.path(), "..", platform::vb::kErrBadFileNameOrNumber},
           {folder_.path(), "sub/Export.mdb", platform::vb::kErrBadFileNameOrNumber},
           {folder_.path(), "..\\Export.mdb", platform::vb::kErrBadFileNameOrNumber}}) {
    SCOPED_TRACE(c.folder + " " + c.name);
    // Each case must raise its own number and leave only ZStaende.mdb in the folder.
    EXPECT_EQ(ErrorOf([&] { NeueLeereDatenbank(c.folder, c.name); }), c.error);
    EXPECT_THAT(Names(folder_.path()), ElementsAre("ZStaende.mdb"));
  }
}

// Runs the installer program with the given arguments; its exit status.
int RunInstaller(const std::vector<std::string>& arguments) {
  int status = RunProgram(ORVO_NEW_MANDANT_PROGRAM, arguments);
  // A program that ends without a normal exit, for example by a signal, gives -1 instead of an
  // exit code.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(MandantInstallTest, TheProgramInstallsOnceAndThenRefuses) {
  EXPECT_EQ(RunInstaller({folder_.path(), "ZStaende.mdb", "Export.mdb"}), 0);
  EXPECT_THAT(Names(folder_.path()),
              ElementsAre("Export.mdb", "Rohdaten.mdb", "ZStaende.mdb", "basis.mdb"));
  // The second run meets the files that exist and exits with 1.
  EXPECT_EQ(RunInstaller({folder_.path()}), 1);
  // With no arguments the exit code is 2.
  EXPECT_EQ(RunInstaller({}), 2);
}

}  // namespace
}  // namespace orvo
