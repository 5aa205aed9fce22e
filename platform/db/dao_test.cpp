/*
 * Tests the DAO layer over an SQLite file. Each test gets a fresh database in a temporary folder,
 * opened through DBEngine, and drives it through TableDefs, Recordsets, Execute, workspace
 * transactions, and the engine's compact and repair. The fixture helpers build tables and add
 * fields the way the program's DDL routines do. The tests therefore check both the error numbers
 * the program sees and the data left in the file. Column reads every result through a snapshot, so
 * stored data is always checked through the recordset path rather than by a side route.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/db/dao_engine.h"
#include "platform/db/data_types.h"
#include "platform/db/db_errors.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/convert.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace platform::db::dao {
namespace {

using vb::ErrorOf;
using vb::Variant;

// stat succeeds only for an existing path; the tests use this to show that a failed OpenDatabase
// left no file behind.
bool Exists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

class DaoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file is created here by the SQLite session, because OpenDatabase on a missing file
    // raises kDaoFileNotFound and creates nothing.
    OpenSqliteSession(path_, /*create=*/true);
    db_ = DBEngine().OpenDatabase(path_);
  }
  // DBEngine().OpenDatabase places db_ in workspace 0, as CollectionsLetEverythingBeClosed shows,
  // so closing that workspace ends what the test opened.
  void TearDown() override { DBEngine().Workspaces(0).Close(); }

  // What DDL_CreateTableDAO does: a table with one field.
  void CreateTable(const std::string& table, const std::string& field, int type,
                   int32_t attributes) {
    // The table exists only after TableDefs().Append; until then the definition just collects its
    // one field.
    TableDef definition = db_.CreateTableDef(table);
    Field first = definition.CreateField(field, type);
    first.SetAttributes(attributes);
    definition.Fields().Append(first);
    db_.TableDefs().Append(definition);
  }

  // What DDL_AddFieldDAO does: a field appended to an existing table (a Long of size 16
  // is a counter).
  void AddField(const std::string& table, const std::string& field, int type, int32_t size) {
    TableDef definition = db_.TableDefs().Item(table);
    Field added = definition.CreateField(field, type, size);
    // A Long of size 16 is the convention for a counter, so only that pair gets dbAutoIncrField;
    // the size still goes to CreateField for text fields.
    if (size == 16 && type == dbLong) added.SetAttributes(dbAutoIncrField);
    definition.Fields().Append(added);
  }

  // The values of one column of a query, as text.
  std::vector<std::string> Column(const std::string& sql, const std::string& field) {
    Recordset rs = db_.OpenRecordset(sql, dbOpenSnapshot);
    std::vector<std::string> values;
    for (; !rs.Eof(); rs.MoveNext()) {
      Variant v = rs.Fields(field).Value();
      // Null becomes "<Null>" so an expectation can tell it from an empty text.
      values.push_back(v.IsNull() ? "<Null>" : vb::CStr(v));
    }
    // The snapshot is closed here so it does not stay in db_.Recordsets() and affect later counts
    // or transactions.
    rs.Close();
    return values;
  }

  fs::TempFolder folder_;
  // Declared after folder_, so the folder exists before the path is built from it; swapping the
  // two members would build the path from an unconstructed folder.
  std::string path_ = folder_ / "basis.mdb";
  Database db_;
};

TEST_F(DaoTest, OpeningAMissingFileFailsAndCreatesNothing) {
  std::string missing = folder_ / "fehlt.mdb";
  EXPECT_EQ(ErrorOf([&] { DBEngine().OpenDatabase(missing); }), kDaoFileNotFound);
  EXPECT_FALSE(Exists(missing));
  // A default Database was never opened, so any call on it raises VB's object-variable-not-set
  // instead of a DAO number.
  Database never_opened;
  EXPECT_EQ(ErrorOf([&] { never_opened.Execute("DELETE FROM x"); }), vb::kErrObjectVariableNotSet);
}

TEST_F(DaoTest, TableDefinitionsCreateTablesAndFields) {
  CreateTable("TaGrp", "TaGrp_Nr", dbLong, dbAutoIncrField);
  AddField("TaGrp", "BasisEinheit", dbText, 6);
  AddField("tagrp", "MessBasis", dbLong, 4);
  AddField("TaGrp", "Faktor", dbDouble, 0);
  AddField("TaGrp", "Seit", dbDate, 0);
  EXPECT_EQ(ErrorOf([&] { AddField("TaGrp", "messbasis", dbLong, 4); }), kDaoFieldExists);
  EXPECT_EQ(ErrorOf([&] { AddField("Fehlt", "X", dbLong, 4); }), kDaoItemNotFound);
  EXPECT_EQ(ErrorOf([&] { CreateTable("TAGRP", "X", dbLong, 0); }), kDaoObjectExists);
  // 99 is no DAO type code, so the append raises 3259 and adds no column.
  EXPECT_EQ(ErrorOf([&] { AddField("TaGrp", "Komisch", 99, 0); }), 3259);
  // A name carrying a bracket and more DDL is refused with 3125 instead of being spliced into the
  // statement; no column is added.
  EXPECT_EQ(ErrorOf([&] { AddField("TaGrp", "x] LONG, y", dbLong, 0); }), 3125);

  FieldList fields = db_.TableDefs().Item("TAGRP").Fields();
  // Five fields: the counter plus the four AddField calls that succeeded; the five failed calls
  // above added nothing.
  ASSERT_EQ(fields.Count(), 5);
  EXPECT_EQ(fields.Item(0).Name(), "TaGrp_Nr");
  EXPECT_EQ(fields.Item(0).Type(), dbLong);
  EXPECT_TRUE(fields.Item(0).Attributes() & dbAutoIncrField);
  EXPECT_EQ(fields.Item("BASISEINHEIT").Type(), dbText);
  EXPECT_EQ(fields.Item("BasisEinheit").Size(), 6);
  EXPECT_EQ(fields.Item("Faktor").Type(), dbDouble);
  EXPECT_EQ(fields.Item("Seit").Type(), dbDate);
  EXPECT_EQ(db_.TableDefs().Count(), 1);
  EXPECT_EQ(db_.TableDefs().Item(0).Name(), "TaGrp");
}

TEST_F(DaoTest, ACounterAddedToAFilledTableNumbersItsRows) {
  db_.Execute("CREATE TABLE SchaltAusgaenge (Name TEXT(10))");
  db_.Execute("CREATE INDEX iName ON SchaltAusgaenge (Name)");
  for (const char* name : {"a", "b", "c"}) {
    db_.Execute(std::string("INSERT INTO SchaltAusgaenge (Name) VALUES ('") + name + "')");
  }
  // The counter numbers the three existing rows 1, 2, 3 in the order they were inserted (a, b, c),
  // and becomes the table's primary key.
  AddField("SchaltAusgaenge", "Nr", dbLong, 16);
  EXPECT_EQ(Column("SELECT Nr FROM SchaltAusgaenge ORDER BY Name", "Nr"),
            (std::vector<std::string>{"1", "2", "3"}));
  Recordset rs = db_.OpenRecordset("SchaltAusgaenge");
  rs.AddNew();
  rs.Fields("Name").SetValue(Variant("d"));
  rs.Update();
  rs.Close();
  // A row added later continues the counter: after 1, 2, 3 the new row d gets 4.
  EXPECT_EQ(Column("SELECT Nr FROM SchaltAusgaenge WHERE Name = 'd'", "Nr"),
            (std::vector<std::string>{"4"}));
  // The table already has the counter as its key, so a second counter is refused, here with
  // kDaoSyntaxError.
  EXPECT_EQ(ErrorOf([&] { AddField("SchaltAusgaenge", "Nr2", dbLong, 16); }), kDaoSyntaxError);
}

TEST_F(DaoTest, DynasetsEditAddAndFind) {
  CreateTable("Ta", "TA_NR", dbLong, dbAutoIncrField);
  AddField("Ta", "TA_GRPNR", dbLong, 4);
  AddField("Ta", "TA_NAME", dbText, 20);
  Recordset rs = db_.OpenRecordset("Ta", dbOpenDynaset);
  // A freshly opened empty dynaset has no current record, so setting a value fails with 3021
  // before any AddNew.
  EXPECT_EQ(ErrorOf([&] { rs.Fields("TA_NAME").SetValue(Variant("x")); }), kDaoNoCurrentRecord);
  for (int group : {1, 2, 2}) {
    rs.AddNew();
    rs.Fields("TA_GRPNR").SetValue(Variant(group));
    rs.Fields("TA_NAME").SetValue(Variant("Tarif " + std::to_string(group)));
    rs.Update();
  }
  // TA_NR counts 1, 2, 3 for groups 1, 2, 2.
  EXPECT_EQ(rs.RecordCount(), 3);
  rs.FindFirst("ta_grpnr=2");
  EXPECT_FALSE(rs.NoMatch());
  EXPECT_EQ(rs.Fields("TA_NR").Value(), Variant(2));
  // Without Edit or AddNew, both SetValue and Update raise 3020.
  EXPECT_EQ(ErrorOf([&] { rs.Fields("TA_NAME").SetValue(Variant("x")); }), kDaoUpdateWithoutEdit);
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), kDaoUpdateWithoutEdit);
  rs.Edit();
  rs.Fields("TA_NAME").SetValue(Variant("Gas kWh"));
  rs.Update();
  rs.FindNext("ta_grpnr=2");
  EXPECT_EQ(rs.Fields("TA_NR").Value(), Variant(3));
  rs.FindNext("ta_grpnr=2");
  EXPECT_TRUE(rs.NoMatch());
  // The failed FindNext sets NoMatch but stays on row 3, the last match.
  EXPECT_EQ(rs.Fields("TA_NR").Value(), Variant(3));  // no match leaves the position
  rs.FindLast("TA_NAME LIKE 'Gas*'");
  // Only row 2 was renamed to "Gas kWh", so the last LIKE 'Gas*' match is TA_NR 2; the criteria
  // use Jet's * wildcard.
  EXPECT_EQ(rs.Fields("TA_NR").Value(), Variant(2));
  // A criteria name that is no field raises 3070, not the 3061 that Execute reports.
  EXPECT_EQ(ErrorOf([&] { rs.FindFirst("Fehlt = 1"); }), kDaoUnknownName);
  // Moving off an edited row drops the change, as DAO does.
  rs.Edit();
  rs.Fields("TA_NAME").SetValue(Variant("verworfen"));
  rs.MoveFirst();
  rs.Close();
  // Row 2 keeps "Gas kWh": the "verworfen" edit was dropped by MoveFirst, so the names read 1, Gas
  // kWh, 2 in TA_NR order.
  EXPECT_EQ(Column("SELECT * FROM Ta ORDER BY TA_NR", "TA_NAME"),
            (std::vector<std::string>{"Tarif 1", "Gas kWh", "Tarif 2"}));
  // After Close the handle stays but every call raises 3420.
  EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), kDaoObjectInvalid);
}

TEST_F(DaoTest, SnapshotsAreReadOnly) {
  db_.Execute("CREATE TABLE T (A LONG)");
  db_.Execute("INSERT INTO T (A) VALUES (1)");
  Recordset rs = db_.OpenRecordset("SELECT * FROM T", dbOpenSnapshot);
  // A snapshot refuses Edit and AddNew with 3027 before any value is touched.
  EXPECT_EQ(ErrorOf([&] { rs.Edit(); }), kDaoReadOnly);
  EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }), kDaoReadOnly);
}

TEST_F(DaoTest, ExecuteRunsJetSqlAndPassesOverKeyViolations) {
  db_.Execute(
      "CREATE TABLE Zaehler (LZNR LONG, ZQUELLE TEXT(20), CONSTRAINT pk PRIMARY KEY (LZNR))");
  db_.Execute("INSERT INTO Zaehler (LZNR, ZQUELLE) VALUES (1, 'Ausgebaut')");
  db_.Execute("INSERT INTO Zaehler (LZNR, ZQUELLE) VALUES (2, 'Haus')");
  // Without dbFailOnError Jet skipped a row that broke a key; with it the statement fails.
  db_.Execute("INSERT INTO Zaehler (LZNR, ZQUELLE) VALUES (1, 'doppelt')");
  EXPECT_EQ(ErrorOf([&] {
              db_.Execute("INSERT INTO Zaehler (LZNR, ZQUELLE) VALUES (1, 'doppelt')",
                          dbFailOnError);
            }),
            kDaoDuplicateKey);
  // DISTINCTROW is accepted, and LIKE 'H*' matches only 'Haus', so RecordsAffected is 1.
  db_.Execute("UPDATE DISTINCTROW Zaehler SET ZQUELLE = 'Keller' WHERE ZQUELLE LIKE 'H*'");
  EXPECT_EQ(db_.RecordsAffected(), 1);
  // The query keeps Jet's extras (leading blanks, DISTINCTROW, doubled parentheses, WITH
  // OWNERACCESS OPTION, a trailing semicolon) and still returns the one updated row.
  EXPECT_EQ(Column(" SELECT  DISTINCTROW *  From Zaehler Where ((Zaehler.LZNR=2)) WITH "
                   "OWNERACCESS OPTION;",
                   "ZQUELLE"),
            (std::vector<std::string>{"Keller"}));
  // Execute takes only action queries; a SELECT raises 3065.
  EXPECT_EQ(ErrorOf([&] { db_.Execute("SELECT * FROM Zaehler"); }), 3065);
  // An unknown column in an action query raises kDaoTooFewParameters (3061), as Jet reads the name
  // as a parameter.
  EXPECT_EQ(ErrorOf([&] { db_.Execute("UPDATE Zaehler SET Fehlt = 1"); }), kDaoTooFewParameters);
}

TEST_F(DaoTest, WorkspaceTransactionsCommitOrLeaveNothing) {
  db_.Execute("CREATE TABLE T (A LONG)");
  Workspace workspace = DBEngine().Workspaces(0);
  workspace.BeginTrans();
  // Transactions on one workspace do not nest here: a second BeginTrans raises 3003.
  EXPECT_EQ(ErrorOf([&] { workspace.BeginTrans(); }), 3003);
  Recordset rs = db_.OpenRecordset("T");
  rs.AddNew();
  rs.Fields("A").SetValue(Variant(1));
  rs.Update();
  db_.Execute("INSERT INTO T (A) VALUES (2)");
  rs.Close();
  // Rollback undoes both the recordset's AddNew and the Execute insert, so both writes shared the
  // one transaction.
  workspace.Rollback();
  EXPECT_TRUE(Column("SELECT A FROM T", "A").empty());
  workspace.BeginTrans();
  db_.Execute("INSERT INTO T (A) VALUES (3)");
  workspace.CommitTrans();
  EXPECT_EQ(Column("SELECT A FROM T", "A"), std::vector<std::string>{"3"});
}

TEST_F(DaoTest, CollectionsLetEverythingBeClosed) {
  db_.Execute("CREATE TABLE T (A LONG)");
  Recordset one = db_.OpenRecordset("T");
  Recordset two = db_.OpenRecordset("SELECT * FROM T", dbOpenSnapshot);
  two.Close();
  // Closing two drops it from the collection, leaving only one.
  EXPECT_EQ(db_.Recordsets().size(), 1u);
  Database second = DBEngine().Workspaces(0).OpenDatabase(path_);
  // The program walks the collections to close everything.
  for (Workspace workspace : DBEngine().Workspaces()) {
    std::vector<Database> databases = workspace.Databases();
    // Workspace 0 holds db_ and second, both opened on the same file.
    EXPECT_EQ(databases.size(), 2u);
    for (Database database : databases) {
      for (Recordset recordset : database.Recordsets()) recordset.Close();
      database.Close();
    }
  }
  // Closing through the collections also closes the handles held elsewhere: one and db_ now report
  // closed and raise 3420.
  EXPECT_FALSE(one.IsOpen());
  EXPECT_FALSE(db_.IsOpen());
  EXPECT_EQ(ErrorOf([&] { db_.Execute("DELETE FROM T"); }), kDaoObjectInvalid);
  EXPECT_EQ(ErrorOf([&] { one.MoveFirst(); }), kDaoObjectInvalid);
  // Closed databases leave the workspace's collection, so it ends empty.
  EXPECT_TRUE(DBEngine().Workspaces(0).Databases().empty());
}

TEST_F(DaoTest, CompactAndRepairKeepTheData) {
  db_.Execute("CREATE TABLE T (A LONG)");
  db_.Execute("INSERT INTO T (A) VALUES (7)");
  // The database is closed before the rename so the file is not in use while it moves.
  db_.Close();
  std::string copy = folder_ / "2603141207basis.mdb";
  std::rename(path_.c_str(), copy.c_str());
  DBEngine().CompactDatabase(copy, path_);
  // The destination now exists, so a second compact to the same path raises 3204 instead of
  // overwriting it.
  EXPECT_EQ(ErrorOf([&] { DBEngine().CompactDatabase(copy, path_); }), kDaoFileExists);
  EXPECT_EQ(ErrorOf([&] { DBEngine().CompactDatabase(folder_ / "fehlt.mdb", folder_ / "x.mdb"); }),
            kDaoFileNotFound);
  // Jet connection texts name the files as well (ADO_CompressDB passes those).
  DBEngine().CompactDatabase("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + path_,
                             "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (folder_ / "c.mdb"));
  // Source and destination here are connection texts; the compact reads the file from each Data
  // Source, and the repair then works on the compacted copy.
  DBEngine().RepairDatabase(folder_ / "c.mdb");
  // Opening the compacted and repaired copy shows that the row with 7 survived both steps.
  db_ = DBEngine().OpenDatabase(folder_ / "c.mdb");
  EXPECT_EQ(Column("SELECT A FROM T", "A"), std::vector<std::string>{"7"});
}

TEST_F(DaoTest, ExecuteStoresTheRowsThatFitUnlessToldToFail) {
  db_.Execute("CREATE TABLE Ziel (LZNR LONG, Name TEXT(20), CONSTRAINT pk PRIMARY KEY (LZNR))");
  db_.Execute("CREATE TABLE Quelle (LZNR LONG, Name TEXT(20))");
  db_.Execute("INSERT INTO Ziel (LZNR, Name) VALUES (2, 'alt')");
  db_.Execute("INSERT INTO Ziel (LZNR, Name) VALUES (13, 'alt')");
  for (int nr : {1, 2, 3}) {
    db_.Execute("INSERT INTO Quelle (LZNR, Name) VALUES (" + std::to_string(nr) + ", 'neu')");
  }
  // One statement of the sequence, with what Execute should raise, the count it should report when
  // it does not raise, and the LZNR keys Ziel must hold afterwards.
  struct Step {
    const char* sql;
    int options;
    int32_t error;  // 0: none
    int32_t records_affected;
    std::vector<std::string> keys_after;
  };
  const Step steps[] = {
      {"INSERT INTO Ziel SELECT * FROM Quelle", dbFailOnError, kDaoDuplicateKey, 0, {"2", "13"}},
      {"INSERT INTO Ziel (LZNR, Name) SELECT LZNR, Name FROM Quelle",
       0,
       0,
       2,
       {"1", "2", "3", "13"}},
      // 3 + 10 is taken: with dbFailOnError nothing changes, without it the others do.
      {"UPDATE Ziel SET LZNR = LZNR + 10 WHERE LZNR < 10",
       dbFailOnError,
       kDaoDuplicateKey,
       0,
       {"1", "2", "3", "13"}},
      {"UPDATE Ziel SET LZNR = LZNR + 10 WHERE LZNR < 10", 0, 0, 2, {"3", "11", "12", "13"}},
  };
  // The steps run in order on the same tables, so each expected key list builds on the one before:
  // 2 and 13 become 1, 2, 3, 13 and then 3, 11, 12, 13.
  for (const Step& step : steps) {
    // A failing step checks its error and must leave the keys unchanged; a passing one checks
    // RecordsAffected. In step 2, 1 and 3 fit and 2 is taken, giving 2; in step 4, 1 and 2 move to
    // 11 and 12 while 3 would hit 13, again 2.
    if (step.error) {
      EXPECT_EQ(ErrorOf([&] { db_.Execute(step.sql, step.options); }), step.error) << step.sql;
    } else {
      db_.Execute(step.sql, step.options);
      EXPECT_EQ(db_.RecordsAffected(), step.records_affected) << step.sql;
    }
    EXPECT_EQ(Column("SELECT LZNR FROM Ziel ORDER BY LZNR", "LZNR"), step.keys_after) << step.sql;
  }
}

TEST_F(DaoTest, RollbackAfterADiskFullWriteSucceeds) {
  db_.Execute("CREATE TABLE T (A MEMO)");
  db_.Execute("INSERT INTO T (A) VALUES ('vorher')");
  // The file may not grow past its pages: the next page it needs is a full disk.
  std::string pages = Column("PRAGMA page_count", "page_count").at(0);
  db_.OpenRecordset("PRAGMA max_page_count = " + pages, dbOpenSnapshot).Close();
  Workspace workspace = DBEngine().Workspaces(0);
  workspace.BeginTrans();
  db_.Execute("INSERT INTO T (A) VALUES ('klein')");
  Recordset rs = db_.OpenRecordset("T");
  rs.AddNew();
  rs.Fields("A").SetValue(Variant(std::string(50000, 'x')));
  // The 50000-character memo needs pages beyond the cap, so Update fails; only a nonzero error is
  // required, not a particular number.
  EXPECT_NE(ErrorOf([&] { rs.Update(); }), 0);
  rs.Close();
  // Rollback must still succeed after the failed write, removing the 'klein' insert as well.
  workspace.Rollback();
  EXPECT_EQ(Column("SELECT A FROM T", "A"), std::vector<std::string>{"vorher"});
}

TEST_F(DaoTest, SingleValuesFindTheirRowWithoutAKey) {
  db_.Execute("CREATE TABLE Messung (Name TEXT(10), Faktor SINGLE, Wert DOUBLE)");
  // The Faktor values such as 0.1 and 1234.567 are not exact in a SINGLE, and the table has no
  // key, so each Update below must still find the row it edits.
  for (const char* values : {"'a', 0.1, 0.1", "'b', 1234.567, 1234.567", "'c', -3.3, 2"}) {
    db_.Execute(std::string("INSERT INTO Messung (Name, Faktor, Wert) VALUES (") + values + ")");
  }
  Recordset rs = db_.OpenRecordset("Messung");
  for (; !rs.Eof(); rs.MoveNext()) {
    rs.Edit();
    rs.Fields("Name").SetValue(Variant(vb::CStr(rs.Fields("Name").Value()) + "2"));
    rs.Update();
  }
  rs.Close();
  // Each row was renamed exactly once, so none was missed or edited twice.
  EXPECT_EQ(Column("SELECT Name FROM Messung ORDER BY Name", "Name"),
            (std::vector<std::string>{"a2", "b2", "c2"}));
}

TEST_F(DaoTest, AWriteProtectedFileRefusesWritesAsReadOnly) {
  db_.Execute("CREATE TABLE T (A LONG)");
  db_.Execute("INSERT INTO T (A) VALUES (1)");
  db_.Close();
  // 0444 makes the file read-only for everyone; ASSERT stops the test when chmod fails, since the
  // write checks below would then mean nothing.
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  db_ = DBEngine().OpenDatabase(path_);
  EXPECT_EQ(Column("SELECT A FROM T", "A"), std::vector<std::string>{"1"});
  // Writes to the read-only file raise kDaoReadOnly, with or without dbFailOnError; a plain
  // Execute does not pass this failure over the way it does a key violation.
  EXPECT_EQ(ErrorOf([&] { db_.Execute("INSERT INTO T (A) VALUES (2)"); }), kDaoReadOnly);
  EXPECT_EQ(ErrorOf([&] { db_.Execute("DELETE FROM T", dbFailOnError); }), kDaoReadOnly);
  Recordset rs = db_.OpenRecordset("T");
  rs.Edit();
  rs.Fields("A").SetValue(Variant(5));
  // Edit and SetValue are accepted on the read-only file; the refusal comes only at Update.
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), kDaoReadOnly);
}

}  // namespace
}  // namespace platform::db::dao
