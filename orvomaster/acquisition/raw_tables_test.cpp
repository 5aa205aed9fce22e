#include "orvomaster/acquisition/raw_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_table_columns.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using Names = std::vector<std::string>;

const Names kHead = {"NR", "DateiNr", "DT", "Tm", "SatzNr"};
const Names kTail = {"TmRest", "TmPeak", "TmPeakNr", "TmDiff", "MEZ", "Databox_ID"};

// The raw-data database as an empty SQLite file, opened as the system opens engine type 1.
class RawTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDatabaseState();
    rohdaten = folder_.Open("Rohdaten.mdb");
    rohdatenTyp = 1;
  }
  void TearDown() override { ResetDatabaseState(); }

  static int16_t Create(TolvTyp record) { return ADO_CreateTolvTabelle(rohdaten, record, 64); }
  static Names Columns(const std::string& table) { return ColumnsOf(rohdaten, "[" + table + "]"); }

  JetConnectionFolder folder_;
};

TEST_F(RawTablesTest, NewTablesByFamilyAndInputs) {
  struct Case {
    const char* what;
    TolvTyp record;
    int16_t result;
    Names columns;  // empty: no table
  };
  const Case cases[] = {
      {"logger with 12 inputs", RawTableCollector("T12", "Tolv", 12), 0,
       Layout(kHead, 1, 12, kTail)},
      {"station with 3 inputs", RawTableCollector("Z2519", "Quelm", 3), 0,
       Layout(kHead, 1, 3, kTail)},
      {"name with a hyphen, beginning with a digit", RawTableCollector("2-Kesk", "Kesk", 2), 0,
       Layout(kHead, 1, 2, kTail)},
      // No E000 to find: the table stands without value columns, but the result says so.
      {"logger without inputs", RawTableCollector("T0", "Tolv", 0), -2, Layout(kHead, 1, 0, kTail)},
      {"empty name", RawTableCollector("", "Tolv", 4), -1, {}},
      {"name that is no plain table name",
       RawTableCollector("T1; DROP TABLE X", "Tolv", 4),
       -1,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DBTypBasis = 4;
    EXPECT_EQ(Create(c.record), c.result) << LetzterFehler;
    if (c.columns.empty()) {
      EXPECT_FALSE(ADO_TabelleVorhanden(c.record.iername, rohdaten));
      continue;
    }
    EXPECT_EQ(DBTypBasis, 1);  // the base takes the raw-data engine
    EXPECT_EQ(Columns(c.record.iername), c.columns);
  }
}

TEST_F(RawTablesTest, AnExistingTableGrowsAndKeepsItsRows) {
  ASSERT_EQ(Create(RawTableCollector("T8", "Tolv", 8)), 0);
  rohdaten.Execute("INSERT INTO T8 (DateiNr, Tm, SatzNr, E008, MEZ) VALUES (0, 1000, 5, 2.5, 2)");

  EXPECT_EQ(Create(RawTableCollector("T8", "Tolv", 16)), 0) << LetzterFehler;
  EXPECT_EQ(Columns("T8"), Layout(Layout(kHead, 1, 8, kTail), 9, 16, {}));
  EXPECT_EQ(ColumnValues(rohdaten, "T8", "E008", "NR"), Names{"2,5"});
  EXPECT_EQ(ColumnValues(rohdaten, "T8", "E016", "NR"), Names{""});

  // Nothing left to add: the second call finds the last value column and ends.
  EXPECT_EQ(Create(RawTableCollector("T8", "Tolv", 16)), 0);
  EXPECT_EQ(Columns("T8").size(), kHead.size() + 16 + kTail.size());
}

TEST_F(RawTablesTest, AnOldTableGetsTheLaterColumnsAndItsRowsMezZero) {
  rohdaten.Execute(
      "CREATE TABLE ALT (NR AUTOINCREMENT, DateiNr LONG, DT DATE, Tm LONG, "
      "SatzNr LONG, E001 DOUBLE)");
  rohdaten.Execute("INSERT INTO ALT (Tm, E001) VALUES (1000, 1)");
  rohdaten.Execute("INSERT INTO ALT (Tm, E001) VALUES (2000, 2)");

  EXPECT_EQ(Create(RawTableCollector("ALT", "Tolv", 1)), 0) << LetzterFehler;
  EXPECT_EQ(Columns("ALT"), Layout(kHead, 1, 1, kTail));
  EXPECT_EQ(ColumnValues(rohdaten, "ALT", "MEZ", "NR"), (Names{"0", "0"}));
  EXPECT_EQ(ColumnValues(rohdaten, "ALT", "E001", "NR"), (Names{"1", "2"}));
}

// A station whose input count grew: the column after the last input is probed and dropped
// again while empty, but a value column that holds data stays with its values, also under
// the Mandants that sweep the columns beyond the inputs.
TEST_F(RawTablesTest, AProbedValueColumnHoldingDataIsKept) {
  struct Case {
    const char* mandant;
    bool e005_holds_data;
    Names columns;
  };
  const Names with_e005 = Layout(Layout({"NR", "Tm"}, 1, 3, {}), 5, 5, Layout(kTail, 4, 4, {}));
  const Names without_e005 = Layout(Layout({"NR", "Tm"}, 1, 3, {}), 0, -1, Layout(kTail, 4, 4, {}));
  const Case cases[] = {
      {"005", true, with_e005},     {"9000", true, with_e005},     {"9003", true, with_e005},
      {"005", false, without_e005}, {"9000", false, without_e005},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mandant) + (c.e005_holds_data ? " with data" : " empty"));
    MandantSuffix = c.mandant;
    rohdaten.Execute("DROP TABLE IF EXISTS ST");
    // An older layout with a gap: E004 missing, E005 there.
    rohdaten.Execute(
        "CREATE TABLE ST (NR AUTOINCREMENT, Tm LONG, E001 DOUBLE, E002 DOUBLE, "
        "E003 DOUBLE, E005 DOUBLE)");
    rohdaten.Execute(std::string("INSERT INTO ST (Tm, E001, E005) VALUES (1000, 1, ") +
                     (c.e005_holds_data ? "5.5" : "Null") + ")");

    EXPECT_EQ(Create(RawTableCollector("ST", "Quelm", 4)), 0) << LetzterFehler;
    EXPECT_EQ(Columns("ST"), c.columns);
    EXPECT_EQ(ColumnValues(rohdaten, "ST", "E001", "NR"), Names{"1"});
    if (c.e005_holds_data) {
      EXPECT_EQ(ColumnValues(rohdaten, "ST", "E005", "NR"), Names{"5,5"});
    }
  }
}

}  // namespace
}  // namespace orvo
