#include "platform/db/sqlite_backend.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "platform/db/db_errors.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/convert.h"

namespace platform::db {
namespace {

using vb::Variant;

// Uses stat rather than std::filesystem, so a failed lookup is just false; any stat error, not
// only a missing file, reads as absent.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// Prepares with kProgramAdo, so the text goes through the backend's Jet translation; the statement
// is dropped after one Execute and any rows stay unread.
void Exec(Session& session, const std::string& sql) {
  session.Prepare(sql, SqlDialect::kProgramAdo)->Execute();
}

// `table` is pasted after FROM unquoted, so callers may append a WHERE clause (as "Kopie WHERE
// ..."), and kNative keeps that text untranslated. COUNT(*) comes back from Value as a 32-bit
// integer Variant while it fits, and is read as a Long.
int64_t Count(Session& session, const std::string& table) {
  auto statement = session.Prepare("SELECT COUNT(*) FROM " + table, SqlDialect::kNative);
  statement->Execute();
  statement->Fetch();
  return statement->Value(0).LongValue();
}

// A statement that succeeds is itself a test failure, recorded with ADD_FAILURE. kGeneral is then
// returned only so the caller's comparison has a value to work with.
Failure FailureOf(Session& session, const std::string& sql) {
  try {
    Exec(session, sql);
  } catch (const EngineError& e) {
    return e.failure();
  }
  ADD_FAILURE() << "no error from " << sql;
  return Failure::kGeneral;
}

// Each test gets its own TempFolder. path_ is declared after folder_ because members initialise in
// declaration order, so the path is built from a folder that already exists; the file itself is
// not created.
class SqliteBackendTest : public ::testing::Test {
 protected:
  fs::TempFolder folder_;
  std::string path_ = folder_ / "basis.mdb";
};

// Without `create`, opening a missing path must fail with kConnection, and the Exists check below
// catches a file made before the error was thrown.
TEST_F(SqliteBackendTest, NeverCreatesAMissingFile) {
  try {
    OpenSqliteSession(path_);
    FAIL() << "opened a missing file";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.failure(), Failure::kConnection);
  }
  EXPECT_FALSE(Exists(path_));
}

// An empty file is a damaged database, not a new one: opening it fails and leaves it empty.
TEST_F(SqliteBackendTest, AnEmptyFileIsNoDatabase) {
  { std::ofstream touch(path_); }
  try {
    OpenSqliteSession(path_);
    FAIL() << "opened an empty file";
  } catch (const EngineError& e) {
    EXPECT_EQ(e.failure(), Failure::kConnection);
    // Besides the class, the message text is checked; e.what() is streamed so that a mismatch
    // shows the whole message.
    EXPECT_NE(std::string(e.what()).find("leer (0 Byte)"), std::string::npos) << e.what();
  }
  // The failed open must not have written anything into the file, so its size stays 0.
  EXPECT_EQ(std::filesystem::file_size(path_), 0u);
  // Creating may start from an empty file, and the new database then opens again.
  EXPECT_NO_THROW(OpenSqliteSession(path_, true));
  // Reopening without `create` shows that the create call left a valid database in the formerly
  // empty file.
  EXPECT_NO_THROW(OpenSqliteSession(path_));
}

TEST_F(SqliteBackendTest, DescribesResultColumnsWithTheirTable) {
  // Column metadata follows each result column to its origin. The alias z and AS N do not hide the
  // base table and column, while Wert * 2 has no origin, so it gets adEmpty and an empty
  // base_table.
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
  // TEXT(30) keeps its length as size, and NOT NULL makes nullable false.
  EXPECT_EQ(name.size, 30);
  EXPECT_FALSE(name.nullable);
  const ColumnInfo& expression = statement->Column(2);
  EXPECT_EQ(expression.type, adEmpty);
  EXPECT_EQ(expression.base_table, "");
  // Table names match without case, so both the lower and the upper spelling of Zaehler resolve.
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
  // Bind indexes start at 1, as in SQLite.
  insert->Bind(1, Variant(true));
  // A date serial binds as its stored text and reads back as that same string, not as a date
  // Variant.
  insert->Bind(2, Variant(vb::SerialFromCivil(2021, 8, 15, 10, 30, 0)));
  // Currency{12345} is scaled by 10000, so it binds as the double 1.2345 and reads back as that
  // Double.
  insert->Bind(3, Variant(vb::Currency{12345}));
  // A text holding a quote and a comment marker goes in as a bound value and comes back unchanged.
  insert->Bind(4, Variant("x'; --"));
  insert->Execute();
  EXPECT_EQ(insert->RowsAffected(), 1);
  // The first row of a fresh table gets 1 from the counter.
  EXPECT_EQ(session->LastInsertId(), 1);
  auto select = session->Prepare("SELECT B, D, C, S FROM T", SqlDialect::kNative);
  select->Execute();
  ASSERT_TRUE(select->Fetch());
  // True is stored as -1, as Jet stores it, and reads back as a plain integer Variant.
  EXPECT_EQ(select->Value(0), Variant(-1));
  EXPECT_EQ(select->Value(1), Variant("2021-08-15 10:30:00"));
  EXPECT_EQ(select->Value(2), Variant(1.2345));
  EXPECT_EQ(select->Value(3), Variant("x'; --"));
  // After the single row, Fetch returns false, which also resets the statement.
  EXPECT_FALSE(select->Fetch());
}

TEST_F(SqliteBackendTest, ClassifiesEngineErrors) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session,
       "CREATE TABLE T (Nr LONG, Name TEXT(10) NOT NULL, CONSTRAINT pk PRIMARY KEY (Nr))");
  Exec(*session, "INSERT INTO T (Nr, Name) VALUES (1, 'a')");
  // The second key 1 breaks the primary key, which Classify maps to kDuplicateKey rather than
  // kConstraint.
  EXPECT_EQ(FailureOf(*session, "INSERT INTO T (Nr, Name) VALUES (1, 'b')"),
            Failure::kDuplicateKey);
  // Leaving out the NOT NULL Name is a different kind of constraint failure, so it stays
  // kConstraint.
  EXPECT_EQ(FailureOf(*session, "INSERT INTO T (Nr) VALUES (2)"), Failure::kConstraint);
  // Unknown columns and unknown tables are told apart by the start of SQLite's message; other
  // prepare errors, such as the misspelled keyword, become kStatement.
  EXPECT_EQ(FailureOf(*session, "SELECT Fehlt FROM T"), Failure::kUnknownColumn);
  EXPECT_EQ(FailureOf(*session, "SELECT * FROM Fehlt"), Failure::kUnknownTable);
  EXPECT_EQ(FailureOf(*session, "SELEKT 1"), Failure::kStatement);
  // None of the failed statements changed the table, so only the first row is left.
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
  // The insert made inside the rolled-back transaction is gone.
  EXPECT_EQ(Count(*session, "T"), 0);
}

TEST_F(SqliteBackendTest, CompactsIntoANewFileOnly) {
  {
    auto session = OpenSqliteSession(path_, true);
    Exec(*session, "CREATE TABLE T (A LONG, B TEXT(100))");
    // Writing 200 rows and then deleting 190 leaves free pages behind; the compacted copy must
    // hold exactly the 10 rows that remain.
    for (int i = 0; i < 200; ++i) {
      Exec(*session, "INSERT INTO T (A, B) VALUES (" + std::to_string(i) + ", 'xxxxxxxxxxxxxxxx')");
    }
    Exec(*session, "DELETE FROM T WHERE A >= 10");
  }
  std::string target = folder_ / "CompData.mdb";
  // The session of the block above is closed, so the source is not held open while it is
  // compacted.
  CompactSqliteDatabase(path_, target);
  auto compacted = OpenSqliteSession(target);
  EXPECT_EQ(Count(*compacted, "T"), 10);
  EXPECT_EQ(Count(*OpenSqliteSession(path_), "T"), 10);             // the source stays
  EXPECT_THROW(CompactSqliteDatabase(path_, target), EngineError);  // the target exists
  // A missing source fails as well, and the target path must not exist afterwards.
  EXPECT_THROW(CompactSqliteDatabase(folder_ / "fehlt.mdb", folder_ / "neu.mdb"), EngineError);
  EXPECT_FALSE(Exists(folder_ / "neu.mdb"));
}

TEST_F(SqliteBackendTest, CompactingKeepsIndexesInJetsTextOrder) {
  {
    auto session = OpenSqliteSession(path_, true);
    Exec(*session, "CREATE TABLE Kunde (Name TEXT(20))");
    Exec(*session, "CREATE INDEX iName ON Kunde (Name)");
    // The names differ only in case and umlauts, so the order of iName depends on the collation
    // the compacted file uses.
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
  // The remaining rows of the check are read to the end, so Fetch resets the statement.
  while (check->Fetch()) {
  }
  // 'ÄRGER' must match both umlaut spellings, so in the compacted file the comparison ignores case
  // beyond ASCII.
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
  // The data is written and its session closed before the repair replaces the file in place.
  RepairSqliteDatabase(path_);
  auto session = OpenSqliteSession(path_);
  // Reopening without `create` shows that the replaced file is a database that still holds the
  // row.
  EXPECT_EQ(Count(*session, "T"), 1);
  // A missing file fails rather than being created.
  EXPECT_THROW(RepairSqliteDatabase(folder_ / "fehlt.mdb"), EngineError);
}

// The declared types a SELECT ... INTO gives its copy, by column name.
TEST_F(SqliteBackendTest, SelectIntoMakesTheCopyWithTheSourceColumnTypes) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session,
       "CREATE TABLE Quelle (Nr COUNTER, Wert DOUBLE, Faktor SINGLE, Aktiv BIT, Betrag CURRENCY, "
       "Name TEXT(20), Notiz MEMO, Am DATETIME)");
  Exec(*session,
       "INSERT INTO Quelle (Wert, Faktor, Aktiv, Betrag, Name, Notiz, Am) VALUES (1234567.891, "
       "0.5, True, 2.2, 'Müller', 'x', '2021-08-15 00:00:00')");
  // SELECT ... INTO prepares as a statement that has the SELECT's placeholders but no result
  // columns.
  auto copy =
      session->Prepare("SELECT * INTO Kopie FROM Quelle WHERE Nr = ?", SqlDialect::kProgramAdo);
  EXPECT_EQ(copy->ParameterCount(), 1);
  EXPECT_EQ(copy->ColumnCount(), 0);
  // Nr = 1 picks the single row, the one the counter numbered 1.
  copy->Bind(1, Variant(1));
  copy->Execute();
  EXPECT_EQ(copy->RowsAffected(), 1);
  Exec(*session, "SELECT Nr, Wert / 4 AS Viertel, Nr + 1 AS Folge INTO Rechnung FROM Quelle");
  Exec(*session, "SELECT Nr, Nr AS nr INTO Doppelt FROM Quelle");

  // Each expected column is described by its declared type and size as Columns reports them for
  // the copy.
  struct Expected {
    const char* table;
    const char* column;
    DataTypeEnum type;
    int64_t size;
  };
  const Expected expected[] = {
      {"Kopie", "Nr", adInteger, 4},
      {"Kopie", "Wert", adDouble, 8},
      {"Kopie", "Faktor", adSingle, 4},  // a Single stays a Single
      {"Kopie", "Aktiv", adBoolean, 2},
      {"Kopie", "Betrag", adCurrency, 8},
      {"Kopie", "Name", adVarWChar, 20},
      {"Kopie", "Notiz", adLongVarWChar, 536870910},
      {"Kopie", "Am", adDate, 8},
      {"Rechnung", "Viertel", adDouble, 8},  // an expression holding floating values
      {"Rechnung", "Folge", adEmpty, 0},     // whole numbers: typed by the values
      {"Doppelt", "nr:1", adInteger, 4},     // a name taken twice is numbered
  };
  for (const Expected& e : expected) {
    bool found = false;
    // Columns are searched by exact name. None may be a primary key, because the copy takes over
    // declared types and collations but no keys.
    for (const ColumnInfo& column : session->Columns(e.table)) {
      if (column.name != e.column) continue;
      found = true;
      EXPECT_EQ(column.type, e.type) << e.table << "." << e.column;
      EXPECT_EQ(column.size, e.size) << e.table << "." << e.column;
      EXPECT_FALSE(column.primary_key) << e.table << "." << e.column;
    }
    EXPECT_TRUE(found) << e.table << "." << e.column;
  }
  // Texts of the copy compare without case as in the source; the copy takes more rows of it.
  EXPECT_EQ(Count(*session, "Kopie WHERE Name = 'MÜLLER'"), 1);
  // The copy's columns line up with the source's, so a plain INSERT ... SELECT * appends a second
  // row with the same values.
  Exec(*session, "INSERT INTO Kopie SELECT * FROM Quelle");
  // The exact Double and the Currency 2.2 still compare equal after the copy, so neither value was
  // narrowed.
  EXPECT_EQ(Count(*session, "Kopie WHERE Wert = 1234567.891 AND Betrag = 2.2"), 2);
}

TEST_F(SqliteBackendTest, AFailedSelectIntoLeavesNoTable) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session, "CREATE TABLE Quelle (Nr LONG)");
  Exec(*session, "INSERT INTO Quelle (Nr) VALUES (1)");
  // The filling fails after the table was made: Jet's \ divides by zero.
  EXPECT_EQ(FailureOf(*session, "SELECT Nr INTO Kaputt FROM Quelle WHERE Nr \\ 0 = 1"),
            Failure::kStatement);
  // The table made before the failing fill was undone together with it.
  EXPECT_EQ(FailureOf(*session, "SELECT * FROM Kaputt"), Failure::kUnknownTable);
  // The statement's own savepoint leaves no transaction open.
  EXPECT_FALSE(session->InTransaction());
  // Inside a transaction the failure leaves the transaction's earlier work alone.
  session->BeginTransaction();
  Exec(*session, "INSERT INTO Quelle (Nr) VALUES (2)");
  // Creating a table that already exists fails before any filling, and the transaction's earlier
  // insert survives it.
  EXPECT_EQ(FailureOf(*session, "SELECT Nr INTO Quelle FROM Quelle"), Failure::kStatement);
  session->Commit();
  // Both rows remain after the commit.
  EXPECT_EQ(Count(*session, "Quelle"), 2);
}

// Jet SQL the program never writes: the statement fails rather than running as something
// else (a date literal as a division, & as a bitwise And).
TEST_F(SqliteBackendTest, JetConstructsWithoutATwinFailTheStatement) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session, "CREATE TABLE T (Nr LONG, Name TEXT(20), Am DATETIME)");
  Exec(*session, "INSERT INTO T (Nr, Name, Am) VALUES (1, 'a', '2020-01-02 00:00:00')");
  // These cover date literals in two spellings, & in SELECT and in UPDATE, several Jet functions,
  // TOP ... PERCENT, and an ALTER that adds two columns.
  const char* statements[] = {
      "SELECT * FROM T WHERE Am = #1/2/2020#",
      "SELECT * FROM T WHERE Am > #2020-01-02#",
      "SELECT Name & 'b' FROM T",
      "UPDATE T SET Name = Name & 'x'",
      "SELECT Now() FROM T",
      "SELECT Nz(Name, '') FROM T",
      "SELECT Len(Name) FROM T",
      "SELECT Left(Name, 1) FROM T",
      "SELECT Mid(Name, 1, 1) FROM T",
      "SELECT First(Nr), Last(Nr) FROM T",
      "SELECT DateDiff('d', Am, Am) FROM T",
      "SELECT TOP 10 PERCENT * FROM T",
      "ALTER TABLE T ADD Wert DOUBLE, Zahl LONG",
  };
  for (const char* sql : statements) {
    EXPECT_EQ(FailureOf(*session, sql), Failure::kStatement) << sql;
  }
  // Texts and names holding the characters are no operators.
  Exec(*session, "UPDATE T SET Name = 'A & B #1#'");
  // The stored text compares without case, and the literal's & and # stayed ordinary characters.
  EXPECT_EQ(Count(*session, "T WHERE Name = 'a & b #1#'"), 1);
  EXPECT_EQ(Count(*session, "T WHERE Name = 'a'"), 0);
  // The failed ALTER added no column.
  EXPECT_EQ(session->Columns("T").size(), 3u);
  EXPECT_EQ(Count(*session, "T"), 1);
}

TEST_F(SqliteBackendTest, RollbackAfterTheEngineEndedTheTransactionIsQuiet) {
  auto session = OpenSqliteSession(path_, true);
  Exec(*session, "CREATE TABLE T (A MEMO)");
  Exec(*session, "INSERT INTO T (A) VALUES ('vorher')");
  // The file may not grow: the next page it needs is a full disk.
  auto pages = session->Prepare("PRAGMA page_count", SqlDialect::kNative);
  pages->Execute();
  ASSERT_TRUE(pages->Fetch());
  session->Prepare("PRAGMA max_page_count = " + vb::CStr(pages->Value(0)), SqlDialect::kNative)
      ->Execute();
  pages.reset();
  session->BeginTransaction();
  Exec(*session, "INSERT INTO T (A) VALUES ('klein')");
  auto big = session->Prepare("INSERT INTO T (A) VALUES (?)", SqlDialect::kProgramAdo);
  big->Bind(1, Variant(std::string(50000, 'x')));
  // The failing write makes SQLite end the whole transaction, so the small insert is undone with
  // it.
  EXPECT_THROW(big->Execute(), EngineError);
  EXPECT_FALSE(session->InTransaction());  // SQLite rolled it all back
  // This Rollback follows the session's own BeginTransaction, so it completes quietly even though
  // the engine already ended the transaction; the Rollback below has no BeginTransaction before it
  // and throws.
  session->Rollback();
  // Only the row written before the transaction is left.
  EXPECT_EQ(Count(*session, "T"), 1);
  // A rollback without a transaction still fails.
  EXPECT_THROW(session->Rollback(), EngineError);
}

TEST_F(SqliteBackendTest, AWriteProtectedFileOpensReadOnlyAlsoForRoot) {
  // The temporary session is destroyed at the end of this statement, so the file is closed before
  // its mode changes.
  OpenSqliteSession(path_, true)
      ->Prepare("CREATE TABLE T (A LONG)", SqlDialect::kNative)
      ->Execute();
  // 0444 removes every write bit. The root case rests on the mode alone, because root could
  // otherwise still open the file for writing.
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  auto session = OpenSqliteSession(path_);
  EXPECT_EQ(Count(*session, "T"), 0);
  // The insert fails as kReadOnly, not as a connection error.
  EXPECT_EQ(FailureOf(*session, "INSERT INTO T (A) VALUES (1)"), Failure::kReadOnly);
}

}  // namespace
}  // namespace platform::db
