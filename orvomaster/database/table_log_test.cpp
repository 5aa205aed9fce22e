/*
 * Checks where log lines go once the table writer is installed for Mandant 1450: into the OrvoLOG
 * table, or into the daily file when the table cannot take them. The first entry of
 * DBVerbindungZant picks the column or the file, the table's own log file is read back with
 * QueryJetFile, and the daily file with folder_.Log().
 */
#include "orvomaster/database/table_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/connect_engine.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/recordset.h"

namespace orvo {
namespace {

// The Mandant 1450 with its base database open on adobasis and the table writer installed.
class TableLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    testing::MakeJetFile(file_, {"CREATE TABLE OrvoLOG (ERRDATE TEXT, USERNAME TEXT, "
                                 "ERRORTEXT TEXT, ERRTEXT TEXT)"});
    // The file made just before, opened as the base connection the table writer uses; the test
    // reads it back through file_.
    ASSERT_TRUE(ADO_OeffneMDB(adobasis, DBPath + "basis.mdb"));
    DBVerbindungZant = {"1", "", ""};
    // Needs adobasis open and DBVerbindungZant set, so it comes last.
    LogTabelleAnbinden();
  }
  void TearDown() override {
    // Uninstalls the writer before the state reset, so no later test logs into this fixture's
    // table.
    SetLogTabellenSchreiber(nullptr);
    ResetDatabaseState();
  }

  std::vector<std::string> Column(const std::string& column) const {
    return testing::QueryJetFile(file_, "SELECT " + column + " FROM OrvoLOG");
  }

  // Declared before file_, which is built from it.
  MandantStartFolder folder_{"1450"};
  std::string file_ = folder_ / "DB1450/basis.mdb";
};

TEST_F(TableLogTest, LinesGoIntoTheTableWithTheTextBound) {
  // The apostrophe would end a quoted SQL literal, so the row only holds this text when it is
  // bound as a parameter.
  LogSchreiben("Zähler O'Brien gelesen");
  EXPECT_EQ(Column("ERRORTEXT"), std::vector<std::string>{"Zähler O'Brien gelesen"});
  EXPECT_EQ(Column("USERNAME"), std::vector<std::string>{"(0)"});
  EXPECT_EQ(Column("ERRDATE"), std::vector<std::string>{"10.12.2026 06:38:46"});
  // A line that reached the table leaves the daily file empty.
  EXPECT_EQ(folder_.Log(), "");

  DBVerbindungZant[0] = "4";
  LogSchreiben("zweite");
  // With kind "4" the text goes into ERRTEXT; the first row, written under kind "1", has none
  // there.
  EXPECT_EQ(Column("ERRTEXT"), (std::vector<std::string>{"", "zweite"}));
}

// A line that cannot reach the table is kept in the daily file.
TEST_F(TableLogTest, LinesThatCannotGoToTheTableGoToTheFile) {
  DBVerbindungZant[0] = "0";
  LogSchreiben("andere Art");
  EXPECT_NE(folder_.Log().find("\tandere Art\r\n"), std::string::npos);

  DBVerbindungZant[0] = "1";
  adobasis.Execute("DROP TABLE OrvoLOG");
  LogSchreiben("keine Tabelle");
  EXPECT_NE(folder_.Log().find("\tkeine Tabelle\r\n"), std::string::npos);
  // A failed table write keeps its error text.
  EXPECT_NE(LetzterFehler, "");

  adobasis.Close();
  LetzterFehler = "unverändert";
  LogSchreiben("geschlossen");
  EXPECT_NE(folder_.Log().find("\tgeschlossen\r\n"), std::string::npos);
  // With the connection closed, the line goes to the file without touching LetzterFehler.
  EXPECT_EQ(LetzterFehler, "unverändert");
}

TEST_F(TableLogTest, OtherMandantsAlwaysWriteTheFile) {
  MandantNr = "005";
  LogSchreiben("Datei");
  // Any Mandant other than 1450 leaves the table empty.
  EXPECT_TRUE(Column("ERRORTEXT").empty());
}

}  // namespace
}  // namespace orvo
