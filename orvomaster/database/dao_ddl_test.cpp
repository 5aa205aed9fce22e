/*
 * Tests the two DDL helpers on a fresh basis database from DaoBasisFolder. The tests cover a first
 * field of every DAO type, the counter attribute, the step at which a failed table creation stops,
 * and how AddField reads size 16. Failures must return their numbers, change nothing and write
 * nothing to the log.
 */
#include "orvomaster/database/dao_ddl.h"

#include <gtest/gtest.h>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/data_types.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;
namespace db = platform::db;
using platform::vb::Variant;

class DaoDdlTest : public ::testing::Test {
 protected:
  // Looks up the table and field by name; the lookups ignore case, so "ERSTES" finds "Erstes".
  dao::Field FieldOf(const std::string& table, const std::string& field) {
    return daoBasis.TableDefs().Item(table).Fields().Item(field);
  }
  // The values of a Long column after adding `rows` rows that leave it to the engine.
  std::vector<int32_t> CounterAfterInserts(const std::string& table, const std::string& column,
                                           const std::string& other, int rows) {
    // Each insert sets only `other`, so the engine fills the counter column.
    for (int i = 0; i < rows; ++i) {
      daoBasis.Execute("INSERT INTO " + table + " (" + other + ") VALUES ('x')");
    }
    dao::Recordset rs =
        daoBasis.OpenRecordset("SELECT " + column + " FROM " + table + " ORDER BY " + column);
    std::vector<int32_t> values;
    for (; !rs.Eof(); rs.MoveNext()) values.push_back(platform::vb::CLng(rs.Fields(0).Value()));
    return values;
  }

  DaoBasisFolder folder_;
};

TEST_F(DaoDdlTest, CreatesATableWithAFirstFieldOfEveryType) {
  // Each of the eleven DAO types becomes the only field of its own table, named "T" followed by
  // the type code.
  const int types[] = {db::dbBoolean,  db::dbByte,       db::dbInteger, db::dbLong,
                       db::dbCurrency, db::dbSingle,     db::dbDouble,  db::dbDate,
                       db::dbText,     db::dbLongBinary, db::dbMemo};
  for (int type : types) {
    SCOPED_TRACE(type);
    std::string table = "T" + std::to_string(type);
    ASSERT_EQ(DDL_CreateTableDAO(daoBasis, table, "Erstes", type, 0), 0) << LetzterFehler;
    EXPECT_EQ(FieldOf(table, "ERSTES").Type(), type);
    EXPECT_EQ(FieldOf(table, "Erstes").Attributes() & db::dbAutoIncrField, 0);
  }
  // A text created with the type's default size is 255 characters wide.
  EXPECT_EQ(FieldOf("T10", "Erstes").Size(), 255);  // a text's default width
}

TEST_F(DaoDdlTest, AttributesSixteenMakeACounter) {
  // Attributes 16 (dbAutoIncrField) make the first field a counter, so three inserts number it 1,
  // 2, 3.
  ASSERT_EQ(DDL_CreateTableDAO(daoBasis, "Zaehlwerk", "Nr", db::dbLong, db::dbAutoIncrField), 0);
  EXPECT_NE(FieldOf("Zaehlwerk", "Nr").Attributes() & db::dbAutoIncrField, 0);
  ASSERT_EQ(DDL_AddFieldDAO(daoBasis, "Zaehlwerk", "Name", db::dbText, 20), 0);
  EXPECT_EQ(CounterAfterInserts("Zaehlwerk", "Nr", "Name", 3), (std::vector<int32_t>{1, 2, 3}));
}

TEST_F(DaoDdlTest, CreatingAnExistingTableFailsAtTheSecondStep) {
  ASSERT_EQ(DDL_CreateTableDAO(daoBasis, "TaGrp", "TAGRP_NR", db::dbLong, 0), 0);
  daoBasis.Execute("INSERT INTO TaGrp (TAGRP_NR) VALUES (4)");
  LetzterFehler = "";
  // "tagrp" matches "TaGrp" without regard to case, so the append fails at the second step with
  // -2. The existing table keeps its one field and its one row.
  EXPECT_EQ(DDL_CreateTableDAO(daoBasis, "tagrp", "Anders", db::dbText, 0), -2);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(daoBasis.TableDefs().Item("TaGrp").Fields().Count(), 1);
  EXPECT_EQ(daoBasis.OpenRecordset("TaGrp").RecordCount(), 1);
  EXPECT_EQ(folder_.LogText(), "");  // nothing is logged
}

TEST_F(DaoDdlTest, ADefinitionThatCannotBeBuiltFailsAtTheFirstStep) {
  LetzterFehler = "";
  // 99 is no valid type code, so building the field fails, -1 is returned and no table is created.
  EXPECT_EQ(DDL_CreateTableDAO(daoBasis, "Neu", "Feld", 99, 0), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(daoBasis.TableDefs().Count(), 0);
}

TEST_F(DaoDdlTest, AddFieldReadsSizeSixteenOnALongAsACounter) {
  ASSERT_EQ(DDL_CreateTableDAO(daoBasis, "Liste", "Name", db::dbText, 0), 0);
  // A Text of size 16 is an ordinary 16-character field; only a Long of size 16 becomes a counter.
  EXPECT_EQ(DDL_AddFieldDAO(daoBasis, "Liste", "Kurz", db::dbText, 16), 0);
  EXPECT_EQ(FieldOf("Liste", "Kurz").Type(), db::dbText);
  EXPECT_EQ(FieldOf("Liste", "Kurz").Size(), 16);
  EXPECT_EQ(FieldOf("Liste", "Kurz").Attributes() & db::dbAutoIncrField, 0);

  daoBasis.Execute("INSERT INTO Liste (Name) VALUES ('a')");
  daoBasis.Execute("INSERT INTO Liste (Name) VALUES ('b')");
  // When the counter is added to a table with two rows, it numbers them 1 and 2, and the next
  // insert gets 3.
  EXPECT_EQ(DDL_AddFieldDAO(daoBasis, "Liste", "LNr", db::dbLong, 16), 0);
  EXPECT_NE(FieldOf("Liste", "LNr").Attributes() & db::dbAutoIncrField, 0);
  // Existing rows are numbered, new ones continue.
  EXPECT_EQ(CounterAfterInserts("Liste", "LNr", "Name", 1), (std::vector<int32_t>{1, 2, 3}));

  // A Long of size 4 is an ordinary field.
  EXPECT_EQ(DDL_AddFieldDAO(daoBasis, "Liste", "Wert", db::dbLong, 4), 0);
  EXPECT_EQ(FieldOf("Liste", "Wert").Attributes() & db::dbAutoIncrField, 0);
}

TEST_F(DaoDdlTest, AddFieldFailuresGiveTheErrorNumberAndChangeNothing) {
  ASSERT_EQ(DDL_CreateTableDAO(daoBasis, "Liste", "Name", db::dbText, 0), 0);
  daoBasis.Execute("INSERT INTO Liste (Name) VALUES ('bleibt')");
  struct Case {
    const char* name;
    std::string table, field;
    int type;
    int32_t expected;
  };
  // Each case returns the engine's error number: 3191 when the field exists, also when written in
  // other letters, 3265 when the table is missing, and 3259 for an unknown type.
  const Case cases[] = {
      {"the field exists", "Liste", "Name", db::dbLong, 3191},
      {"it exists in other letters", "LISTE", "NAME", db::dbText, 3191},
      {"the table is missing", "Fehlt", "Name", db::dbText, 3265},
      {"an unknown type", "Liste", "Neu", 99, 3259},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LetzterFehler = "";
    EXPECT_EQ(DDL_AddFieldDAO(daoBasis, c.table, c.field, c.type, 0), c.expected);
    EXPECT_FALSE(LetzterFehler.empty());
  }
  // After all four failures the table still has only its one field and its row.
  EXPECT_EQ(daoBasis.TableDefs().Item("Liste").Fields().Count(), 1);
  EXPECT_EQ(FieldOf("Liste", "Name").Type(), db::dbText);
  dao::Recordset rs = daoBasis.OpenRecordset("Liste");
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("bleibt"));
  EXPECT_EQ(folder_.LogText(), "");
}

TEST_F(DaoDdlTest, AClosedHandleIsAnErrorNotACrash) {
  daoBasis.Close();
  // A closed handle fails at the first step (-1) in CreateTable and gives 3420 in AddField; a
  // handle that was never opened gives 91.
  EXPECT_EQ(DDL_CreateTableDAO(daoBasis, "T", "F", db::dbLong, 0), -1);
  EXPECT_EQ(DDL_AddFieldDAO(daoBasis, "T", "F", db::dbLong, 0), 3420);
  dao::Database never_opened;
  EXPECT_EQ(DDL_AddFieldDAO(never_opened, "T", "F", db::dbLong, 0), 91);
}

}  // namespace
}  // namespace orvo
