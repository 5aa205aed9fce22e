/*
 * Compares the SQL texts of ddl_text with fixed strings. The tests cover the type name for each
 * engine and code, sized types around each length limit, and CREATE TABLE with and without
 * autoincrement. They also cover the column probe, ALTER TABLE and the index statements. Each
 * table-driven test loops over its cases and prints the engine and code on a failure, so the
 * broken row can be found.
 */
#include "orvomaster/database/ddl_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo {
namespace {

// One expected DDL_GetFeldTypADO result, compared as a whole string, leading blank included.
struct TypeCase {
  int engine;
  int16_t code;
  const char* expected;
};

TEST(DdlTextTest, ColumnTypeNamesPerEngine) {
  // Besides the named codes, these rows test the limits. Engines 0 and 6 and codes 0 and 13 give
  // "". ADO code 135 gives " TIMESTAMP" on Oracle but "" on MySQL.
  const TypeCase cases[] = {
      {1, kDaoBoolean, " BIT"},
      {1, kDaoByte, " smallint"},
      {1, kDaoInteger, " LONG"},
      {1, kDaoDouble, " DOUBLE"},
      {1, kDaoDate, " DATE"},
      {1, kDaoText, " TEXT"},
      {1, kDaoMemo, " MEMO"},
      {1, kDaoBinary, ""},
      {3, kDaoBoolean, " BIT"},
      {3, kDaoSingle, " Real"},
      {3, kDaoDouble, " FLOAT"},
      {3, kDaoDate, " DATETIME"},
      {3, kDaoText, " NVARCHAR"},
      {3, kDaoMemo, " NVARCHAR(MAX)"},
      {4, kDaoBoolean, " NUMBER(1,0)"},
      {4, kDaoDate, " TIMESTAMP"},
      {4, kDaoText, " NVARCHAR2"},
      {4, kDaoLongBinary, ""},
      {4, 135, " TIMESTAMP"},
      {4, 139, " NUMBER"},
      {4, 202, " CHAR"},
      {4, 203, " CLOB"},
      {5, kDaoBoolean, " TINYINT"},
      {5, kDaoInteger, " MEDIUMINT"},
      {5, kDaoLong, " INT"},
      {5, kDaoCurrency, " DECIMAL(19,4)"},
      {5, kDaoSingle, " FLOAT"},
      {5, kDaoDouble, "DOUBLE"},
      {5, kDaoDate, "DateTime"},
      {5, kDaoText, " text"},
      {5, kDaoMemo, "text"},
      {5, 135, ""},
      {0, kDaoLong, ""},
      {6, kDaoLong, ""},
      {1, 0, ""},
      {1, 13, ""},
  };
  for (const TypeCase& c : cases) {
    EXPECT_EQ(DDL_GetFeldTypADO(c.engine, c.code), c.expected)
        << "engine " << c.engine << " code " << c.code;
  }
  // The native-client engine names every type as SQL Server does.
  for (int16_t code = 1; code <= 12; ++code) {
    // Engine 2 has no rows in the table above; this loop covers it by comparing each code with
    // engine 3.
    EXPECT_EQ(DDL_GetFeldTypADO(2, code), DDL_GetFeldTypADO(3, code)) << code;
  }
}

struct SizedCase {
  int engine;
  int16_t code;
  int size;
  const char* expected;
};

TEST(DdlTextTest, ColumnTypeWithSize) {
  // The MySQL text rows fix the VARCHAR limit: 16383 still becomes VARCHAR, while 16384 stays text
  // with its size. The SQL Server rows show 0 becoming 255 and 5000 becoming MAX.
  const SizedCase cases[] = {
      {1, kDaoText, 50, " TEXT(50)"},
      {1, kDaoText, 0, " TEXT"},
      {1, kDaoDouble, 20, " DOUBLE"},  // numbers take no size
      {1, kDaoMemo, 20, " MEMO"},
      {3, kDaoDate, 20, " DATETIME"},  // no size on a date
      {3, kDaoLong, 20, " int"},
      {3, kDaoText, 50, " NVARCHAR(50)"},
      {3, kDaoText, 0, " NVARCHAR(255)"},
      {3, kDaoText, 5000, " NVARCHAR(MAX)"},
      {2, kDaoText, 30, " NVARCHAR(30)"},
      {4, kDaoText, 30, " NVARCHAR2(30)"},
      {5, kDaoLong, 50, " INT"},
      {5, kDaoDate, 20, "DateTime"},
      {5, kDaoMemo, 50, "text"},
      {5, kDaoText, 0, " text"},
      {5, kDaoText, 1, " VARCHAR(1)"},
      {5, kDaoText, 250, " VARCHAR(250)"},
      {5, kDaoText, 16383, " VARCHAR(16383)"},
      {5, kDaoText, 16384, " text(16384)"},
  };
  for (const SizedCase& c : cases) {
    EXPECT_EQ(DdlColumnType(c.engine, c.code, c.size), c.expected)
        << "engine " << c.engine << " code " << c.code << " size " << c.size;
  }
  // Date and memo drop a size and text keeps it, one case from each side of the rule.
  EXPECT_FALSE(DdlTypeKeepsSize(kDaoDate));
  EXPECT_FALSE(DdlTypeKeepsSize(kDaoMemo));
  EXPECT_TRUE(DdlTypeKeepsSize(kDaoText));
}

struct CreateCase {
  int engine;
  int16_t code;
  int16_t attributes;
  bool nullable;
  std::vector<std::string> expected;
};

// Keeps only the SQL of each statement, so the case table compares text alone; ignore_error is
// checked at the end of the test.
std::vector<std::string> Texts(const std::vector<DdlStatement>& statements) {
  std::vector<std::string> texts;
  for (const DdlStatement& s : statements) texts.push_back(s.sql);
  return texts;
}

TEST(DdlTextTest, CreateTableStatementsPerEngine) {
  // Attributes 10 and 2 are not 16, so those rows give plain columns. The last two rows show that
  // an unknown engine gives no statements, even with autoincrement.
  const CreateCase cases[] = {
      {1,
       kDaoLong,
       kDaoAutoIncrField,
       true,
       {"CREATE TABLE METER (NR AUTOINCREMENT, CONSTRAINT METER PRIMARY KEY (NR))"}},
      {1, kDaoText, 10, true, {"CREATE TABLE METER (NR TEXT)"}},
      {2,
       kDaoLong,
       kDaoAutoIncrField,
       true,
       {" CREATE TABLE METER ( NR int IDENTITY(1,1) PRIMARY KEY );"}},
      {2, kDaoText, 10, true, {"CREATE TABLE METER ([NR]  NVARCHAR(255) null)"}},
      {3,
       kDaoLong,
       kDaoAutoIncrField,
       true,
       {" CREATE TABLE METER ( NR int IDENTITY(1,1) PRIMARY KEY );"}},
      {3, kDaoDouble, 2, false, {"CREATE TABLE METER ([NR]  FLOAT not null)"}},
      {4,
       kDaoLong,
       kDaoAutoIncrField,
       true,
       {"CREATE TABLE METER (\"NR\" NUMBER, CONSTRAINT \"METER_PK\" PRIMARY KEY (\"NR\"))",
        "DROP SEQUENCE METER_SEQ", "CREATE SEQUENCE \"METER_SEQ\"",
        "CREATE TRIGGER \"BI_METER\" BEFORE INSERT ON \"METER\" FOR EACH ROW BEGIN SELECT "
        "\"METER_SEQ\".NEXTVAL INTO :NEW.NR FROM DUAL; END;"}},
      {4, kDaoDate, 2, true, {"CREATE TABLE \"METER\" (\"NR\" TIMESTAMP)"}},
      {5,
       kDaoLong,
       kDaoAutoIncrField,
       true,
       {"CREATE TABLE METER (NR INT AUTO_INCREMENT, Primary Key(NR))"}},
      {5, kDaoText, 10, true, {"CREATE TABLE METER (NR text null)"}},
      {5, kDaoDouble, 2, false, {"CREATE TABLE METER (NR DOUBLE not null)"}},
      {0, kDaoLong, 2, true, {}},
      {6, kDaoLong, kDaoAutoIncrField, true, {}},
  };
  for (const CreateCase& c : cases) {
    // Vector equality checks the number and order of the statements as well as their text.
    EXPECT_EQ(
        Texts(DdlCreateTableStatements(c.engine, "METER", "NR", c.code, c.attributes, c.nullable)),
        c.expected)
        << "engine " << c.engine << " code " << c.code;
  }
  // Only the DROP SEQUENCE may fail.
  const std::vector<DdlStatement> oracle =
      DdlCreateTableStatements(4, "METER", "NR", kDaoLong, kDaoAutoIncrField, true);
  // ASSERT rather than EXPECT, so the index reads below never run past the end when the count is
  // wrong.
  ASSERT_EQ(oracle.size(), 4u);
  EXPECT_FALSE(oracle[0].ignore_error);
  EXPECT_TRUE(oracle[1].ignore_error);
  EXPECT_FALSE(oracle[2].ignore_error);
  EXPECT_FALSE(oracle[3].ignore_error);
}

struct AddColumnCase {
  int engine;
  int16_t code;
  int size;
  bool nullable;
  const char* probe;
  const char* alter;
};

TEST(DdlTextTest, ColumnProbeAndAddColumnPerEngine) {
  // The Access probe has two blanks after SELECT, and the SQL Server and Oracle probes have no row
  // limit. Engine 0 still gets a probe but an empty ALTER text.
  const AddColumnCase cases[] = {
      {1, kDaoText, 50, true, "SELECT  Top 1 F FROM T", "ALTER TABLE T ADD F TEXT(50)"},
      {1, kDaoDouble, 20, true, "SELECT  Top 1 F FROM T", "ALTER TABLE T ADD F DOUBLE"},
      {2, kDaoDate, 20, true, "SELECT F FROM T", "ALTER TABLE T ADD [F]  DATETIME null"},
      {3, kDaoText, 30, false, "SELECT F FROM T", "ALTER TABLE T ADD [F]  NVARCHAR(30) not null"},
      {3, kDaoDouble, 20, true, "SELECT F FROM T", "ALTER TABLE T ADD [F]  FLOAT null"},
      {4, kDaoLong, 20, true, "SELECT F FROM T", "ALTER TABLE \"T\" ADD (\"F\" NUMBER)"},
      {5, kDaoDouble, 20, true, "SELECT F FROM T Limit 1", "ALTER TABLE T ADD F DOUBLE null"},
      {5, kDaoText, 250, true, "SELECT F FROM T Limit 1", "ALTER TABLE T ADD F  VARCHAR(250) null"},
      {0, kDaoLong, 20, true, "SELECT F FROM T", ""},
  };
  for (const AddColumnCase& c : cases) {
    EXPECT_EQ(DdlColumnProbe(c.engine, "T", "F"), c.probe) << "engine " << c.engine;
    EXPECT_EQ(DdlAddColumnStatement(c.engine, "T", "F", c.code, c.size, c.nullable), c.alter)
        << "engine " << c.engine << " code " << c.code;
  }
}

TEST(DdlTextTest, IndexStatements) {
  // Covers plain (named after the field), unique with its own name, and primary, where unique is
  // set yet no UNIQUE is written.
  EXPECT_EQ(DdlCreateIndexStatement("T", "F", 0, 0, ""), "Create INDEX F ON T (F)");
  EXPECT_EQ(DdlCreateIndexStatement("T", "F", 0, 1, "IX"), "Create UNIQUE INDEX IX ON T (F)");
  EXPECT_EQ(DdlCreateIndexStatement("T", "F", 1, 1, ""), "Create INDEX F ON T (F) WITH PRIMARY");
  EXPECT_EQ(DdlMySqlAddIndexStatement("T", "F"), "ALTER TABLE T ADD INDEX (F);");
}

}  // namespace
}  // namespace orvo
