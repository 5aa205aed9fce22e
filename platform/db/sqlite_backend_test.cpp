#include "platform/db/sqlite_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/db/db_errors.h"
#include "platform/fs/testing/temp_folder.h"

namespace platform::db {
namespace {

using vb::Variant;

bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

void Exec(Session& session, const std::string& sql) {
  session.Prepare(sql, SqlDialect::kProgramAdo)->Execute();
}

int64_t Count(Session& session, const std::string& table) {
  auto statement = session.Prepare("SELECT COUNT(*) FROM " + table, SqlDialect::kNative);
  statement->Execute();
  statement->Fetch();
  return statement->Value(0).LongValue();
}

Failure FailureOf(Session& session, const std::string& sql) {
  try {
    Exec(session, sql);
  } catch (const EngineError& e) {
    return e.failure();
  }
  ADD_FAILURE() << "no error from " << sql;
  return Failure::kGeneral;
}

class SqliteBackendTest : public ::testing::Test {
 protected:
  fs::TempFolder folder_;
  std::string path_ = folder_ / "basis.mdb";
};

TEST_F(SqliteBackendTest, NeverCreatesAMissingFile) {
  try {
    OpenSqliteSession(path_);
    FAIL() << "opened a missing file";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.failure(), Failure::kConnection);
  }
  EXPECT_FALSE(Exists(path_));
}

TEST_F(SqliteBackendTest, DescribesResultColumnsWithTheirTable) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session, "CREATE TABLE Zaehler (LZNR COUNTER, Name TEXT(30) NOT NULL, Wert DOUBLE)");
  auto statement = session->Prepare("SELECT z.LZNR, Name AS N, Wert * 2 FROM Zaehler z",
                                    SqlDialect::kProgramAdo);
  statement->Execute();
  ASSERT_EQ(statement->ColumnCount(), 3);
  const ColumnInfo& key = statement->Column(0);
  EXPECT_EQ(key.type, adInteger);
  EXPECT_TRUE(key.primary_key);
  EXPECT_TRUE(key.autoincrement);
  EXPECT_EQ(key.base_table, "Zaehler");
  const ColumnInfo& name = statement->Column(1);
  EXPECT_EQ(name.name, "N");
  EXPECT_EQ(name.base_column, "Name");
  EXPECT_EQ(name.size, 30);
  EXPECT_FALSE(name.nullable);
  const ColumnInfo& expression = statement->Column(2);
  EXPECT_EQ(expression.type, adEmpty);
  EXPECT_EQ(expression.base_table, "");
  EXPECT_EQ(session->PrimaryKey("zaehler"), std::vector<std::string>{"LZNR"});
  std::vector<ColumnInfo> columns = session->Columns("ZAEHLER");
  ASSERT_EQ(columns.size(), 3u);
  EXPECT_TRUE(columns[0].autoincrement);
  EXPECT_EQ(columns[2].type, adDouble);
}

TEST_F(SqliteBackendTest, BindsValuesAsJetStoredThem) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session, "CREATE TABLE T (Nr COUNTER, B BIT, D DATETIME, C CURRENCY, S TEXT(10))");
  auto insert =
      session->Prepare("INSERT INTO T (B, D, C, S) VALUES (?, ?, ?, ?)", SqlDialect::kNative);
  EXPECT_EQ(insert->ParameterCount(), 4);
  insert->Bind(1, Variant(true));
  insert->Bind(2, Variant(vb::SerialFromCivil(2021, 8, 15, 10, 30, 0)));
  insert->Bind(3, Variant(vb::Currency{12345}));
  insert->Bind(4, Variant("x'; --"));
  insert->Execute();
  EXPECT_EQ(insert->RowsAffected(), 1);
  EXPECT_EQ(session->LastInsertId(), 1);
  auto select = session->Prepare("SELECT B, D, C, S FROM T", SqlDialect::kNative);
  select->Execute();
  ASSERT_TRUE(select->Fetch());
  EXPECT_EQ(select->Value(0), Variant(-1));
  EXPECT_EQ(select->Value(1), Variant("2021-08-15 10:30:00"));
  EXPECT_EQ(select->Value(2), Variant(1.2345));
  EXPECT_EQ(select->Value(3), Variant("x'; --"));
  EXPECT_FALSE(select->Fetch());
}

TEST_F(SqliteBackendTest, ClassifiesEngineErrors) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session,
       "CREATE TABLE T (Nr LONG, Name TEXT(10) NOT NULL, CONSTRAINT pk PRIMARY KEY (Nr))");
  Exec(*session, "INSERT INTO T (Nr, Name) VALUES (1, 'a')");
  EXPECT_EQ(FailureOf(*session, "INSERT INTO T (Nr, Name) VALUES (1, 'b')"),
            Failure::kDuplicateKey);
  EXPECT_EQ(FailureOf(*session, "INSERT INTO T (Nr) VALUES (2)"), Failure::kConstraint);
  EXPECT_EQ(FailureOf(*session, "SELECT Fehlt FROM T"), Failure::kUnknownColumn);
  EXPECT_EQ(FailureOf(*session, "SELECT * FROM Fehlt"), Failure::kUnknownTable);
  EXPECT_EQ(FailureOf(*session, "SELEKT 1"), Failure::kStatement);
  EXPECT_EQ(Count(*session, "T"), 1);
}

TEST_F(SqliteBackendTest, TransactionsRollBack) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session, "CREATE TABLE T (A LONG)");
  session->BeginTransaction();
  EXPECT_TRUE(session->InTransaction());
  Exec(*session, "INSERT INTO T (A) VALUES (1)");
  session->Rollback();
  EXPECT_FALSE(session->InTransaction());
  EXPECT_EQ(Count(*session, "T"), 0);
}

TEST_F(SqliteBackendTest, CompactsIntoANewFileOnly) {
  {
    auto session = OpenSqliteSession(path_, true);
    Exec(*session, "CREATE TABLE T (A LONG, B TEXT(100))");
    for (int i = 0; i < 200; ++i) {
      Exec(*session, "INSERT INTO T (A, B) VALUES (" + std::to_string(i) + ", 'xxxxxxxxxxxxxxxx')");
    }
    Exec(*session, "DELETE FROM T WHERE A >= 10");
  }
  std::string target = folder_ / "CompData.mdb";
  CompactSqliteDatabase(path_, target);
  auto compacted = OpenSqliteSession(target);
  EXPECT_EQ(Count(*compacted, "T"), 10);
  EXPECT_EQ(Count(*OpenSqliteSession(path_), "T"), 10);             // the source stays
  EXPECT_THROW(CompactSqliteDatabase(path_, target), EngineError);  // the target exists
  EXPECT_THROW(CompactSqliteDatabase(folder_ / "fehlt.mdb", folder_ / "neu.mdb"), EngineError);
  EXPECT_FALSE(Exists(folder_ / "neu.mdb"));
}

TEST_F(SqliteBackendTest, CompactingKeepsIndexesInJetsTextOrder) {
  {
    auto session = OpenSqliteSession(path_, true);
    Exec(*session, "CREATE TABLE Kunde (Name TEXT(20))");
    Exec(*session, "CREATE INDEX iName ON Kunde (Name)");
    for (const char* name : {"Zander", "ärger", "Ärger", "Abel", "Öl", "oel"}) {
      Exec(*session, std::string("INSERT INTO Kunde (Name) VALUES ('") + name + "')");
    }
  }
  std::string target = folder_ / "kompakt.mdb";
  CompactSqliteDatabase(path_, target);
  auto session = OpenSqliteSession(target);
  auto check = session->Prepare("PRAGMA integrity_check", SqlDialect::kNative);
  check->Execute();
  ASSERT_TRUE(check->Fetch());
  EXPECT_EQ(check->Value(0), Variant("ok"));
  while (check->Fetch()) {
  }
  auto found =
      session->Prepare("SELECT COUNT(*) FROM Kunde WHERE Name = 'ÄRGER'", SqlDialect::kProgramAdo);
  found->Execute();
  ASSERT_TRUE(found->Fetch());
  EXPECT_EQ(found->Value(0), Variant(2));
}

TEST_F(SqliteBackendTest, RepairsInPlaceKeepingTheData) {
  {
    auto session = OpenSqliteSession(path_, true);
    Exec(*session, "CREATE TABLE T (A LONG, B TEXT(10))");
    Exec(*session, "CREATE INDEX iB ON T (B)");
    Exec(*session, "INSERT INTO T (A, B) VALUES (1, 'Ärger')");
  }
  RepairSqliteDatabase(path_);
  auto session = OpenSqliteSession(path_);
  EXPECT_EQ(Count(*session, "T"), 1);
  EXPECT_THROW(RepairSqliteDatabase(folder_ / "fehlt.mdb"), EngineError);
}

}  // namespace
}  // namespace platform::db
