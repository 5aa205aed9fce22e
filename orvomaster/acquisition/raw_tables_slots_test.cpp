/*
 * Checks the exact slot-field statement of each engine type and the engine-specific table names,
 * then runs ADO_PeakFelderBerechnen against an engine-1 file holding one raw table. The fixture
 * resets the shared database state before and after each test and sets rohdaten and rohdatenTyp,
 * which ADO_PeakFelderBerechnen reads. Rows are compared in NR order, with NULL shown as an empty
 * string.
 */
#include "orvomaster/acquisition/raw_tables_slots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_table_columns.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

TEST(SlotFieldsStatementTest, EachEngineGetsItsDialect) {
  struct Case {
    int engine;
    const char* table;
    std::string sql;
  };
  // The condition goes in verbatim with its leading space, so the Jet text ends in it and then
  // ";".
  const std::string cond = " Where TmPeaknr Is null";
  // Engine 6 lies outside 1 to 5 and yields the empty statement.
  const Case cases[] = {
      {1, "[T7]",
       "UPDATE [T7] SET [T7].TmRest = [tm] Mod 900,  [T7].TmPeakNr = ([tm]\\900)+([tm] Mod "
       "900)\\450,  [T7].TmPeak = (([tm]\\900)+([tm] Mod 900)\\450)*900,  [T7].TmDiff = "
       "Abs([tm]-(([tm]\\900)+([tm] Mod 900)\\450)*900) Where TmPeaknr Is null;"},
      {2, "[T7]",
       "UPDATE [T7] SET TmRest = (Tm % 900), TmPeakNr = ((Tm / 900) + ((Tm % 900) / 450)), "
       "TmPeak = ((Tm / 900) + ((Tm % 900) / 450)) * 900, TmDiff = ABS(Tm - ((Tm / 900) + ((Tm "
       "% 900) / 450)) * 900) Where TmPeaknr Is null"},
      {4, "\"T7\"",
       "UPDATE \"T7\" SET TmRest = MOD(Tm, 900), TmPeakNr = (FLOOR(Tm / 900) + FLOOR(MOD(Tm, "
       "900) / 450)), TmPeak = (FLOOR(Tm / 900) + FLOOR(MOD(Tm, 900) / 450)) * 900, TmDiff = "
       "ABS(Tm - (FLOOR(Tm / 900) + FLOOR(MOD(Tm, 900) / 450)) * 900) Where TmPeaknr Is null"},
      {5, "`T7`",
       "UPDATE `T7` SET TmRest = (Tm MOD 900), TmPeakNr = ((Tm DIV 900) + ((Tm MOD 900) DIV "
       "450)), TmPeak = ((Tm DIV 900) + ((Tm MOD 900) DIV 450)) * 900, TmDiff = ABS(Tm - ((Tm "
       "DIV 900) + ((Tm MOD 900) DIV 450)) * 900) Where TmPeaknr Is null"},
      {6, "T7", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SlotFieldsStatement(c.engine, c.table, cond), c.sql) << "engine " << c.engine;
  }
  // SQL Server types 2 and 3 share one text.
  EXPECT_EQ(SlotFieldsStatement(3, "[T7]", cond), SlotFieldsStatement(2, "[T7]", cond));
  // Only Oracle upper-cases the name.
  EXPECT_EQ(RawTableInSql("z-2519", 4), "\"Z-2519\"");
  EXPECT_EQ(RawTableInSql("z-2519", 5), "`z-2519`");
  EXPECT_EQ(RawTableInSql("z-2519", 1), "[z-2519]");
}

// A raw table with slot columns on the embedded engine (engine type 1).
class PeakFelderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    rohdaten = folder_.Open("Rohdaten.mdb");
    rohdatenTyp = 1;
    // NR numbers the rows in insertion order, the order Column reads them in.
    rohdaten.Execute(
        "CREATE TABLE [Z-25] (NR AUTOINCREMENT, Tm LONG, TmRest LONG, TmPeak LONG, TmPeakNr "
        "LONG, TmDiff LONG)");
  }
  void TearDown() override { ResetDatabaseState(); }
  // A TmPeakNr of Null marks a row as not yet computed under the condition used below.
  void AddRow(const std::string& tm, const std::string& peak_nr = "Null") {
    rohdaten.Execute("INSERT INTO [Z-25] (Tm, TmPeakNr) VALUES (" + tm + ", " + peak_nr + ")");
  }
  std::vector<std::string> Column(const std::string& column) {
    return ColumnValues(rohdaten, "[Z-25]", column, "NR");
  }

  JetConnectionFolder folder_;
};

TEST_F(PeakFelderTest, FillsTheSlotFieldsOfTheRowsWithoutThem) {
  // Beside 1000, 1349 and 1350 around the half-slot, 900 lands on a boundary (rest 0, TmPeakNr 1,
  // TmDiff 0) and 449 stays with boundary 0 at TmDiff 449.
  for (const char* tm : {"1000", "1349", "1350", "900", "0", "449"}) AddRow(tm);
  AddRow("1000", "77");  // computed before: the condition leaves it alone
  TolvTyp record;
  record.iername = "Z-25";

  ASSERT_EQ(ADO_PeakFelderBerechnen(record, " Where TmPeaknr Is null"), 0) << LetzterFehler;
  using V = std::vector<std::string>;
  // The seventh row keeps TmPeakNr 77 and empty slot fields, since the condition skips it.
  EXPECT_EQ(Column("TmRest"), (V{"100", "449", "450", "0", "0", "449", ""}));
  EXPECT_EQ(Column("TmPeakNr"), (V{"1", "1", "2", "1", "0", "0", "77"}));
  EXPECT_EQ(Column("TmPeak"), (V{"900", "900", "1800", "900", "0", "0", ""}));
  EXPECT_EQ(Column("TmDiff"), (V{"100", "449", "450", "0", "0", "449", ""}));

  // All rows done: a second run changes nothing and succeeds.
  ASSERT_EQ(ADO_PeakFelderBerechnen(record, " Where TmPeaknr Is null"), 0);
  EXPECT_EQ(Column("TmPeakNr"), (V{"1", "1", "2", "1", "0", "0", "77"}));
}

TEST_F(PeakFelderTest, AFailureIsKeptAndLogged) {
  struct Case {
    const char* iername;
    const char* error;
  };
  // T9 passes the name check, but the statement fails on the missing table, so only a non-empty
  // message is expected; the second name is refused before any SQL is built.
  const Case cases[] = {
      {"T9", ""},  // no such table
      {"Z-25; DROP TABLE X", "Ungültiger Tabellenname: Z-25; DROP TABLE X"},
  };
  for (const Case& c : cases) {
    TolvTyp record;
    record.iername = c.iername;
    // Cleared so that a message left from an earlier case cannot pass the check.
    LetzterFehler = "";
    EXPECT_EQ(ADO_PeakFelderBerechnen(record, ""), -1) << c.iername;
    EXPECT_FALSE(LetzterFehler.empty());
    if (*c.error) {
      EXPECT_EQ(LetzterFehler, c.error);
    }
    // The log line carries the same text as LetzterFehler.
    EXPECT_NE(folder_.LogText().find("Fehler in ADO_PeakFelderBerechnen : " + LetzterFehler),
              std::string::npos);
  }
}

}  // namespace
}  // namespace orvo
