/*
 * Checks the MinMaxTm bookkeeping on a new Mandant's raw-data database: setting and reading the
 * one row per table and memory file, the error codes with their log lines, ADO_GetMinTmVonDateiNr,
 * and the two repair passes, including their 3000-row limit and an error that ends a pass. The
 * fixture creates MinMaxTm through the raw-data update and adds the raw tables Z1 and Z2. Rows
 * reads chosen MinMaxTm columns back as pipe-joined strings in Tabelle, DateiNr order, so that
 * whole tables compare as vectors.
 */
#include "orvomaster/acquisition/min_max_tm.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/min_max_tm_repair.h"
#include "orvomaster/acquisition/raw_min_time.h"
#include "orvomaster/database/raw_data_update.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The raw-data database of a new Mandant with MinMaxTm and two raw tables: Z1 with rows in
// memory files 0 and 1, Z2 with rows in file 1 only.
class MinMaxTmTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Creates MinMaxTm on rohdaten before any raw table exists.
    ADO_RohdatenbankUpdate(rohdaten, true);
    // File 0's rows are out of Tm order (900, 2700, 1800), so neither the first nor the last
    // inserted row is the oldest or the newest; file 1's 86400 is exactly one day of seconds.
    basis_.Raw({"CREATE TABLE Z1 (DateiNr INTEGER, SatzNr INTEGER, Tm INTEGER)",
                "CREATE TABLE Z2 (DateiNr INTEGER, SatzNr INTEGER, Tm INTEGER)",
                "INSERT INTO Z1 VALUES (0, 3, 900)", "INSERT INTO Z1 VALUES (0, 5, 2700)",
                "INSERT INTO Z1 VALUES (0, 4, 1800)", "INSERT INTO Z1 VALUES (1, 40, 86400)",
                "INSERT INTO Z1 VALUES (1, 41, 90000)", "INSERT INTO Z2 VALUES (1, 7, 5000)"});
  }
  static std::vector<std::string> Rows(const std::string& columns) {
    return RawRows(rohdaten, "SELECT " + columns + " FROM MinMaxTm ORDER BY Tabelle, DateiNr");
  }

  MeterBasis basis_;
};

TEST_F(MinMaxTmTest, SetAddsOrOverwritesTheOneRowAndGetReadsIt) {
  int32_t tm = -1;
  int32_t satz_nr = -1;
  // No row is booked yet: -2, and tm keeps its -1.
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(0, "Z1", tm, satz_nr), -2);
  EXPECT_EQ(tm, -1);

  // 90061 = 86400 + 3600 + 60 + 1 gives MaxDatum 02.01.1970 01:01:01, and SatzNr 17 lands in both
  // HS_SatzNr and MaxNr.
  EXPECT_EQ(ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(0, "Z1", 90061, 17), 0);
  EXPECT_EQ(Rows("Tabelle, DateiNr, MinTm, MinDatum, MaxTm, MaxDatum, HS_SatzNr, MaxNr"),
            std::vector<std::string>{"Z1|0|NULL|NULL|90061|02.01.1970 01:01:01|17|17"});
  // The same table and file overwrite their row; file 1 gets a row of its own.
  EXPECT_EQ(ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(0, "Z1", 100000, 18), 0);
  EXPECT_EQ(ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(1, "Z1", 5, 2), 0);
  EXPECT_EQ(Rows("Tabelle, DateiNr, MaxTm, HS_SatzNr, MaxNr"),
            (std::vector<std::string>{"Z1|0|100000|18|18", "Z1|1|5|2|2"}));

  EXPECT_EQ(ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(0, "Z1", tm, satz_nr), 0);
  EXPECT_EQ(tm, 100000);
  EXPECT_EQ(satz_nr, 18);
  // A name is a value, never SQL.
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(0, "Z1' OR ''='", tm, satz_nr), -2);
}

TEST_F(MinMaxTmTest, FailuresGiveTheirCodes) {
  // A row of an older version without its position is no answer: the raw table is asked.
  rohdaten.Execute("INSERT INTO MinMaxTm (Tabelle, DateiNr, MaxTm) VALUES ('Z9', 0, 50)");
  int32_t tm = -1;
  int32_t satz_nr = -1;
  // Z9 has no raw table, so the fallback fails: -2, tm unchanged and a log line.
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(0, "Z9", tm, satz_nr), -2);
  EXPECT_EQ(tm, -1);
  EXPECT_NE(basis_.LogText().find("Fehler in ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm : "),
            std::string::npos);

  // The row can be read but not written.
  rohdaten.Execute("ALTER TABLE MinMaxTm ADD COLUMN Pflicht INTEGER NOT NULL DEFAULT 0");
  // The trigger aborts every INSERT into MinMaxTm, so adding a row for Z1 file 0 fails.
  rohdaten.Execute(
      "CREATE TRIGGER gesperrt BEFORE INSERT ON MinMaxTm "
      "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END");
  EXPECT_EQ(ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(0, "Z1", 1, 1), -3);
  EXPECT_NE(basis_.LogText().find("Fehler in ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm : "),
            std::string::npos);

  rohdaten.Execute("DROP TABLE MinMaxTm");
  // Without MinMaxTm both the setter and the getter give -1.
  EXPECT_EQ(ADO_SetMaxTmUndSpPlatzInTabelleMinMaxTm(0, "Z1", 1, 1), -1);
  EXPECT_EQ(ADO_GetMaxTmUndSpPlatzVonTabelleMinMaxTm(0, "Z1", tm, satz_nr), -1);
}

TEST_F(MinMaxTmTest, FirstStoredTimeOfAFile) {
  // 900 is file 0's lowest Tm although 2700 and 1800 were inserted after it.
  EXPECT_EQ(ADO_GetMinTmVonDateiNr(rohdaten, "Z1", 0), 900);
  EXPECT_EQ(ADO_GetMinTmVonDateiNr(rohdaten, "Z1", 1), 86400);
  // Z2 has no rows in file 0: -99.
  EXPECT_EQ(ADO_GetMinTmVonDateiNr(rohdaten, "Z2", 0), -99);
  EXPECT_EQ(ADO_GetMinTmVonDateiNr(rohdaten, "Fehlt", 0), -1);
  // A name with a bracket and a comment mark is taken as a table name that does not exist: -1.
  EXPECT_EQ(ADO_GetMinTmVonDateiNr(rohdaten, "Z1]--", 0), -1);
}

// Both passes work on each row's own memory file; a file without rows is marked done.
TEST_F(MinMaxTmTest, RepairPassesFillEachRowFromItsOwnFile) {
  // The Z2 file 1 row is complete, so neither pass picks it and it comes back unchanged.
  basis_.Raw({"INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('Z1', 0)",
              "INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('Z1', 1)",
              "INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('Z2', 0)",
              "INSERT INTO MinMaxTm (Tabelle, DateiNr, MinTm, MinDatum, MaxTm, HS_SatzNr, MaxNr) "
              "VALUES ('Z2', 1, 1, NULL, 5000, 7, 7)"});
  // Three rows lack MaxNr: Z1 files 0 and 1 and Z2 file 0.
  EXPECT_EQ(vb::CStr(ADO_SetMaxSpPlatzInTabelleMinMaxTm(rohdaten)), "3");
  EXPECT_EQ(vb::CStr(ADO_SetMinTmInTabelleMinMaxTm(rohdaten)), "3");
  // 900 s is 00:15:00 on the first day; 86400 falls on midnight of the second day and shows no
  // time; Z2 file 0 has no rows, so MinTm -99, MinDatum NULL and 0 for the max columns.
  EXPECT_EQ(Rows("Tabelle, DateiNr, MinTm, MinDatum, MaxTm, HS_SatzNr, MaxNr"),
            (std::vector<std::string>{"Z1|0|900|01.01.1970 00:15:00|2700|5|5",
                                      "Z1|1|86400|02.01.1970|90000|41|41", "Z2|0|-99|NULL|0|0|0",
                                      "Z2|1|1|NULL|5000|7|7"}));
  // Nothing is picked again at the next start.
  EXPECT_EQ(vb::CStr(ADO_SetMaxSpPlatzInTabelleMinMaxTm(rohdaten)), "0");
  EXPECT_EQ(vb::CStr(ADO_SetMinTmInTabelleMinMaxTm(rohdaten)), "0");
}

TEST_F(MinMaxTmTest, RepairPassesHandle3000RowsPerStart) {
  // 3500 open rows for Z2 files 2 to 3501, none of which hold raw rows.
  rohdaten.BeginTrans();
  for (int i = 0; i < 3500; ++i) {
    rohdaten.Execute("INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('Z2', " +
                     std::to_string(i + 2) + ")");
  }
  rohdaten.CommitTrans();
  // Both passes share the row limit; one of them shows it.
  for (const char* count : {"3000", "500", "0"}) {
    EXPECT_EQ(vb::CStr(ADO_SetMinTmInTabelleMinMaxTm(rohdaten)), count);
  }
  // Across the three starts every row got the mark -99.
  EXPECT_EQ(RawRows(rohdaten, "SELECT COUNT(*) FROM MinMaxTm WHERE MinTm = -99"),
            std::vector<std::string>{"3500"});
}

// A row that cannot be read ends the pass; rows before it keep their values.
TEST_F(MinMaxTmTest, AnErrorEndsThePass) {
  // The NULL DateiNr makes the row unreadable for both passes.
  basis_.Raw({"INSERT INTO MinMaxTm (Tabelle, DateiNr) VALUES ('Z1', NULL)"});
  // "AdminLog" in the command line turns on the log line for a failed pass.
  Kommandozeile = "-M005 AdminLog";
  EXPECT_TRUE(ADO_SetMinTmInTabelleMinMaxTm(rohdaten).IsEmpty());
  EXPECT_TRUE(ADO_SetMaxSpPlatzInTabelleMinMaxTm(rohdaten).IsEmpty());
  // Kommandozeile is shared program state; clearing it keeps later tests from logging.
  Kommandozeile.clear();
  const std::string log = basis_.LogText();
  EXPECT_NE(log.find("Fehler in ADO_SetMinTmInTabelleMinMaxTm : "), std::string::npos);
  EXPECT_NE(log.find("Fehler in ADO_SetMaxSpPlatzInTabelleMinMaxTm : "), std::string::npos);
}

}  // namespace
}  // namespace orvo
