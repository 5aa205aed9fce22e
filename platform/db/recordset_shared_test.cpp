// Recordset tests that hold on every engine; each test executable runs them on its own
// (recordset_test_support.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/recordset_test_support.h"
#include "platform/vb/convert.h"
#include "platform/vb/error_testing.h"
#include "platform/vb/vb_date.h"

namespace platform::db::testing {
namespace {

using vb::ErrorOf;
using vb::Variant;

class SharedRecordsetTest : public RecordsetTest {
 protected:
  void SetUp() override {
    RecordsetTest::SetUp();
    // When the engine is skipped or the base setup failed, the Messung table is not created.
    if (IsSkipped() || HasFatalFailure()) return;
    CreateMessung();
  }

  // Adds a row through a recordset on an empty result, as the program stores its rows.
  void AddRow(const std::string& name, double wert, int anzahl) {
    Recordset rs;
    // A condition that matches no row gives an empty result that still carries the table's
    // columns. The keyset cursor with optimistic locking makes that result updatable.
    rs.Open("SELECT * FROM Messung WHERE Nr = -1", connection_, adOpenKeyset, adLockOptimistic);
    rs.AddNew();
    rs.Fields("Name").SetValue(Variant(name));
    rs.Fields("Wert").SetValue(Variant(wert));
    rs.Fields("Anzahl").SetValue(Variant(anzahl));
    rs.Update();
    rs.Close();
  }

  int32_t Count(const std::string& where = "") {
    // The where text is appended as it stands, so it must start with a space, as in " WHERE Wert
    // IS NULL".
    return vb::CLng(Scalar("SELECT COUNT(*) FROM Messung" + where));
  }

  // The names of every row in key order.
  std::vector<std::string> Names() {
    Recordset rs;
    rs.Open("SELECT Name FROM Messung ORDER BY Nr", connection_, adOpenStatic);
    std::vector<std::string> names;
    while (!rs.Eof()) {
      Variant v = rs.Fields(0).Value();
      // A Null name becomes "<Null>" so that the whole list can still be compared as strings.
      names.push_back(v.IsNull() ? "<Null>" : v.StringValue());
      rs.MoveNext();
    }
    return names;
  }
};

TEST_F(SharedRecordsetTest, MovesThroughTheRowsAndStopsAtBothEnds) {
  AddRow("a", 1, 1);
  AddRow("b", 2, 2);
  AddRow("c", 3, 3);
  Recordset rs;
  // A keyset cursor knows its count, so RecordCount is 3 here rather than -1.
  rs.Open("SELECT Name, Wert FROM Messung ORDER BY Nr", connection_, adOpenKeyset);
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_FALSE(rs.Bof());
  // Field names match without regard to case, as "name" here and "WERT" below show.
  EXPECT_EQ(rs.Fields("name").Value(), Variant("a"));
  rs.MoveLast();
  EXPECT_EQ(rs.Fields(0).Value(), Variant("c"));
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  // At EOF, both moving on and reading a field raise 3021.
  EXPECT_EQ(ErrorOf([&] { rs.MoveNext(); }), kAdoBofOrEof);
  EXPECT_EQ(ErrorOf([&] { rs.Fields(0).Value(); }), kAdoBofOrEof);
  // From EOF, MovePrevious returns to the last row.
  rs.MovePrevious();
  EXPECT_EQ(rs.Fields("WERT").Value(), Variant(3.0));
  rs.MoveFirst();
  // Moving before the first row gives BOF.
  rs.MovePrevious();
  EXPECT_TRUE(rs.Bof());
  EXPECT_EQ(ErrorOf([&] { rs.MovePrevious(); }), kAdoBofOrEof);
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Nichts"); }), kAdoItemNotFound);
  // Index 2 is out of range, since the recordset has only two columns.
  EXPECT_EQ(ErrorOf([&] { rs.Fields(2); }), kAdoItemNotFound);
  EXPECT_EQ(ErrorOf([&] { rs.Open("SELECT * FROM Messung", connection_); }), kAdoObjectOpen);
  rs.Close();
  EXPECT_EQ(rs.State(), adStateClosed);
  // After Close every read raises 3704, while State still answers.
  EXPECT_EQ(ErrorOf([&] { rs.Eof(); }), kAdoObjectClosed);
}

TEST_F(SharedRecordsetTest, EmptyResultIsAtBothEnds) {
  Recordset rs;
  // An empty table still opens, with Eof and Bof both true.
  rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset);
  EXPECT_TRUE(rs.Eof());
  EXPECT_TRUE(rs.Bof());
  EXPECT_EQ(rs.RecordCount(), 0);
  EXPECT_EQ(ErrorOf([&] { rs.MoveFirst(); }), kAdoBofOrEof);
  EXPECT_EQ(ErrorOf([&] { rs.GetRows(); }), kAdoBofOrEof);
}

TEST_F(SharedRecordsetTest, ReportsTheFieldTypes) {
  Recordset rs;
  rs.Open("SELECT Nr, Name, Wert, Datum, Anzahl FROM Messung", connection_, adOpenKeyset);
  EXPECT_EQ(rs.Fields("Nr").Type(), adInteger);
  // The text and date types differ between engines, so they are taken from Engine().
  EXPECT_EQ(rs.Fields("Name").Type(), Engine().text_type);
  EXPECT_EQ(rs.Fields("Name").DefinedSize(), 50);
  EXPECT_EQ(rs.Fields("Wert").Type(), adDouble);
  EXPECT_EQ(rs.Fields("Datum").Type(), Engine().date_type);
  EXPECT_EQ(rs.Fields("Anzahl").Type(), adInteger);
  EXPECT_EQ(rs.Fields("Nr").DaoType(), 4);     // dbLong
  EXPECT_EQ(rs.Fields("Name").DaoType(), 10);  // dbText
  EXPECT_EQ(rs.Fields("Datum").DaoType(), 8);  // dbDate
  EXPECT_EQ(rs.FieldCount(), 5);
}

TEST_F(SharedRecordsetTest, AddedRowsGetTheirKeyAndCanBeVisitedAgain) {
  Recordset rs;
  rs.Open("SELECT * FROM Messung WHERE Nr = -1", connection_, adOpenKeyset, adLockOptimistic);
  std::vector<int32_t> keys;
  for (int i = 1; i <= 3; ++i) {
    rs.AddNew();
    // AddNew puts the recordset in add mode until Update.
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs.Fields("Name").SetValue(Variant("Zeile " + std::to_string(i)));
    rs.Fields("Anzahl").SetValue(Variant(i * 10));
    rs.Update();
    // After Update the recordset stays on the added row, so its generated key Nr can be read at
    // once.
    keys.push_back(vb::CLng(rs.Fields("Nr").Value()));
    EXPECT_EQ(rs.Fields("Name").Value(), Variant("Zeile " + std::to_string(i)));
  }
  // The engine's autoincrement gives positive keys, each one more than the last.
  EXPECT_GT(keys[0], 0);
  EXPECT_EQ(keys[1], keys[0] + 1);
  EXPECT_EQ(keys[2], keys[1] + 1);
  // RecordCount includes the added rows, although the query itself matched none.
  EXPECT_EQ(rs.RecordCount(), 3);
  rs.MoveFirst();
  EXPECT_EQ(rs.Fields("Nr").Value(), Variant(keys[0]));
  EXPECT_EQ(rs.Fields("Anzahl").Value(), Variant(10));
  rs.MoveNext();
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("Zeile 2"));
  // A change to a row added before is written back by its key.
  rs.Fields("Wert").SetValue(Variant(7.5));
  // The change to the second added row goes to the table by its key; Scalar checks it after Close.
  rs.Update();
  rs.Close();
  EXPECT_EQ(Scalar("SELECT Wert FROM Messung WHERE Nr = " + std::to_string(keys[1])), Variant(7.5));
  // A count of 3 shows the change updated an existing row and added no fourth one.
  EXPECT_EQ(Count(), 3);
}

TEST_F(SharedRecordsetTest, UpdateChangesExactlyTheCurrentRow) {
  AddRow("a", 1, 1);
  AddRow("b", 2, 2);
  AddRow("c", 3, 3);
  Recordset rs;
  rs.Open("SELECT * FROM Messung ORDER BY Nr", connection_, adOpenKeyset, adLockOptimistic);
  rs.MoveNext();
  rs.Fields("Name").SetValue(Variant("B"));
  // OriginalValue keeps the value read from the table until Update.
  EXPECT_EQ(rs.Fields("Name").OriginalValue(), Variant("b"));
  EXPECT_EQ(rs.EditMode(), adEditInProgress);
  rs.Update();
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("B"));
  rs.Close();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "B", "c"}));
}

TEST_F(SharedRecordsetTest, UpdateWithoutKeyChangesOneOfEqualRows) {
  const EngineUnderTest& e = Engine();
  // The table has no key, so Update has to find its row by every original value.
  Exec("CREATE TABLE Ohne (Name " + e.text50 + ", Wert " + e.number + ")");
  Exec("INSERT INTO Ohne (Name, Wert) VALUES ('x', 1)");
  Exec("INSERT INTO Ohne (Name, Wert) VALUES ('x', 1)");
  Exec("INSERT INTO Ohne (Name, Wert) VALUES ('y', NULL)");
  Recordset rs;
  rs.Open("SELECT * FROM Ohne", connection_, adOpenKeyset, adLockOptimistic);
  // The first row is one of two equal rows ('x', 1); the counts below show that exactly one of
  // them changed.
  rs.Fields("Wert").SetValue(Variant(2.0));
  rs.Update();
  rs.MoveLast();  // a row with a Null is found by "IS NULL"
  rs.Fields("Name").SetValue(Variant("z"));
  rs.Update();
  rs.Close();
  EXPECT_EQ(vb::CLng(Scalar("SELECT COUNT(*) FROM Ohne WHERE Wert = 2")), 1);
  EXPECT_EQ(vb::CLng(Scalar("SELECT COUNT(*) FROM Ohne WHERE Wert = 1")), 1);
  EXPECT_EQ(vb::CLng(Scalar("SELECT COUNT(*) FROM Ohne WHERE Name = 'z'")), 1);
}

TEST_F(SharedRecordsetTest, DeleteRemovesTheCurrentRowOnly) {
  AddRow("a", 1, 1);
  AddRow("b", 2, 2);
  AddRow("c", 3, 3);
  Recordset rs;
  rs.Open("SELECT * FROM Messung ORDER BY Nr", connection_, adOpenKeyset, adLockOptimistic);
  rs.MoveNext();
  rs.Delete();
  // The count drops at once, while the cursor stays on the deleted row.
  EXPECT_EQ(rs.RecordCount(), 2);
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Name").Value(); }), kRowDeleted);
  // MoveNext from the deleted row reaches the row after it.
  rs.MoveNext();
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("c"));
  rs.Close();
  EXPECT_EQ(Names(), (std::vector<std::string>{"a", "c"}));
}

TEST_F(SharedRecordsetTest, CancelUpdateAndMovingOff) {
  AddRow("a", 1, 1);
  Recordset rs;
  rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset, adLockOptimistic);
  rs.AddNew();
  rs.Fields("Name").SetValue(Variant("verworfen"));
  // CancelUpdate drops the added row and returns to the row that was current before AddNew.
  rs.CancelUpdate();
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("a"));
  // Moving off a changed row stores the change, as ADO did.
  rs.Fields("Name").SetValue(Variant("geändert"));
  rs.MoveNext();
  EXPECT_TRUE(rs.Eof());
  rs.Close();
  EXPECT_EQ(Names(), (std::vector<std::string>{"geändert"}));
}

TEST_F(SharedRecordsetTest, ReadOnlyRecordsetRefusesChanges) {
  AddRow("a", 1, 1);
  // Lock -1 (unspecified) and 1 (read-only) both store as read-only.
  for (int lock : {adLockUnspecified, adLockReadOnly}) {
    Recordset rs;
    rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset, lock);
    EXPECT_EQ(ErrorOf([&] { rs.AddNew(); }), kAdoUpdateReadOnly);
    // The refusal already comes from SetValue, not only from Update.
    EXPECT_EQ(ErrorOf([&] { rs.Fields("Name").SetValue(Variant("x")); }), kAdoUpdateReadOnly);
    EXPECT_EQ(ErrorOf([&] { rs.Update(); }), kAdoUpdateReadOnly);
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"a"}));
}

TEST_F(SharedRecordsetTest, TextPutIntoTypedFieldsIsConvertedOrRefused) {
  Recordset rs;
  rs.Open("SELECT * FROM Messung WHERE Nr = -1", connection_, adOpenKeyset, adLockOptimistic);
  rs.AddNew();
  // The text "2,5" is read with a decimal comma and stored as 2.5, as checked after reopening.
  rs.Fields("Wert").SetValue(Variant("2,5"));
  rs.Fields("Anzahl").SetValue(Variant("17"));
  rs.Fields("Datum").SetValue(Variant("15.08.2021 10:30:00"));
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Wert").SetValue(Variant("abc")); }), kTypeMismatch);
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Datum").SetValue(Variant("kein Datum")); }), kTypeMismatch);
  // 3e10 lies beyond a 32-bit Long, so it is refused with kMultipleStepErrors rather than a type
  // mismatch.
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Anzahl").SetValue(Variant(3e10)); }), kMultipleStepErrors);
  // 51 characters exceed the DefinedSize of 50; exactly 50 are accepted below.
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Name").SetValue(Variant(std::string(51, 'x'))); }),
            kMultipleStepErrors);
  rs.Fields("Name").SetValue(Variant(std::string(50, 'x')));
  rs.Update();
  rs.Close();
  // The same object is opened again after Close.
  rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset);
  EXPECT_EQ(rs.Fields("Wert").Value(), Variant(2.5));
  EXPECT_EQ(rs.Fields("Anzahl").Value(), Variant(17));
  EXPECT_EQ(rs.Fields("Datum").Value(), Variant(vb::SerialFromCivil(2021, 8, 15, 10, 30, 0)));
}

TEST_F(SharedRecordsetTest, ChangingARowRefusesATextLongerThanTheField) {
  AddRow("alt", 1, 1);
  Recordset rs;
  rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset, adLockOptimistic);
  EXPECT_EQ(rs.Fields("Name").DefinedSize(), 50);
  // Characters count, not bytes: fifty umlauts fit, one more does not.
  std::string umlauts;
  // Each "ä" is two bytes in UTF-8, so this text is 100 bytes but 50 characters.
  for (int i = 0; i < 50; ++i) umlauts += "ä";
  EXPECT_EQ(ErrorOf([&] { rs.Fields("Name").SetValue(Variant(umlauts + "x")); }),
            kMultipleStepErrors);
  // A refused value leaves the field holding its old value.
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("alt"));
  rs.CancelUpdate();
  rs.Close();
  EXPECT_EQ(Names(), (std::vector<std::string>{"alt"}));
  rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset, adLockOptimistic);
  rs.Fields("Name").SetValue(Variant(umlauts));
  rs.Update();
  rs.Close();
  EXPECT_EQ(Names(), (std::vector<std::string>{umlauts}));
}

TEST_F(SharedRecordsetTest, NullIsWrittenReadAndFound) {
  AddRow("a", 1, 1);
  Recordset rs;
  rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset, adLockOptimistic);
  // AddRow never sets Datum, so it reads as Null.
  EXPECT_TRUE(rs.Fields("Datum").IsNull());
  rs.Fields("Wert").SetValue(Variant::Null());
  rs.Update();
  rs.Close();
  EXPECT_TRUE(Scalar("SELECT Wert FROM Messung").IsNull());
  // The Null is stored as an SQL NULL and found by IS NULL.
  EXPECT_EQ(Count(" WHERE Wert IS NULL"), 1);
}

TEST_F(SharedRecordsetTest, DatesSortAndCompareAsDates) {
  Recordset rs;
  rs.Open("SELECT * FROM Messung WHERE Nr = -1", connection_, adOpenKeyset, adLockOptimistic);
  // In text order of their German form these would come out the other way round.
  for (auto [name, date] : {std::pair{"spät", vb::SerialFromCivil(2021, 1, 2, 8, 0, 0)},
                            std::pair{"früh", vb::SerialFromCivil(2020, 12, 31, 23, 59, 59)}}) {
    rs.AddNew();
    rs.Fields("Name").SetValue(Variant(name));
    rs.Fields("Datum").SetValue(Variant(date));
    rs.Update();
  }
  rs.Close();
  // Ordered by Datum, the 2020 row "früh" comes first.
  rs.Open("SELECT Name, Datum FROM Messung ORDER BY Datum", connection_, adOpenStatic);
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("früh"));
  EXPECT_EQ(rs.Fields("Datum").Value(), Variant(vb::SerialFromCivil(2020, 12, 31, 23, 59, 59)));
  rs.Close();
  Command command;
  command.SetActiveConnection(connection_);
  command.SetCommandText("SELECT Name FROM Messung WHERE Datum > ?");
  // The parameter is bound as a date, and only the 2021-01-02 row is later than 2021-01-01.
  command.AppendParameter(Variant(vb::SerialFromCivil(2021, 1, 1)));
  Recordset later = command.Execute();
  EXPECT_EQ(later.Fields(0).Value(), Variant("spät"));
  later.MoveNext();
  EXPECT_TRUE(later.Eof());
}

TEST_F(SharedRecordsetTest, FindSearchesFromTheCurrentRow) {
  AddRow("Anna", 1, 10);
  AddRow("Bert", 2, 20);
  AddRow("Bernd", 3, 10);
  Recordset rs;
  rs.Open("SELECT * FROM Messung ORDER BY Nr", connection_, adOpenKeyset);
  // The search starts on Anna, and Anna matches itself.
  rs.Find("Anzahl=10");
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("Anna"));
  // The search starts at 0 + 1 = 1. Bert has 20, so the search goes on to Bernd at row 2.
  rs.Find("Anzahl=10", 1);
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("Bernd"));
  // Searching backward from Bernd, the current row is checked first; it matches 'be*' without
  // regard to case.
  rs.Find("Name LIKE 'be*'", 0, adSearchBackward);
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("Bernd"));
  // Searching backward from row 2, Bernd (3) and Bert (2) fail, and Anna (1) matches.
  rs.Find("Wert < 2", 0, adSearchBackward);
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("Anna"));
  // Searching forward from Anna finds no match and leaves EOF.
  rs.Find("Name = 'niemand'");
  EXPECT_TRUE(rs.Eof());
  rs.MoveLast();
  // Searching backward from the last row finds no match and leaves BOF.
  rs.Find("Anzahl = 99", 0, adSearchBackward);
  EXPECT_TRUE(rs.Bof());
  // A malformed condition and an unknown field both raise 3001.
  EXPECT_EQ(ErrorOf([&] { rs.Find("Anzahl =="); }), kAdoArgumentsWrong);
  EXPECT_EQ(ErrorOf([&] { rs.Find("Fehlt = 1"); }), kAdoArgumentsWrong);
}

TEST_F(SharedRecordsetTest, FilterShowsTheMatchingRowsUntilCleared) {
  AddRow("Anna", 1, 10);
  AddRow("Bert", 2, 20);
  AddRow("Bernd", 3, 10);
  Recordset rs;
  rs.Open("SELECT * FROM Messung ORDER BY Nr", connection_, adOpenKeyset, adLockOptimistic);
  // Anna has Anzahl 10 but matches neither B% nor Wert > 5, and Bert fails on Anzahl, so only
  // Bernd remains.
  rs.SetFilter(Variant("Anzahl = 10 AND (Name LIKE 'B%' OR Wert > 5)"));
  EXPECT_EQ(rs.RecordCount(), 1);
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("Bernd"));
  // Filter gives back the text exactly as it was set.
  EXPECT_EQ(rs.Filter(), Variant("Anzahl = 10 AND (Name LIKE 'B%' OR Wert > 5)"));
  rs.SetFilter(Variant("Name = 'niemand'"));
  // A filter that matches nothing leaves the recordset at EOF.
  EXPECT_TRUE(rs.Eof());
  // Clearing the filter with adFilterNone shows all three rows again and stands on the first.
  rs.SetFilter(Variant::Long(adFilterNone));
  EXPECT_EQ(rs.RecordCount(), 3);
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("Anna"));
}

TEST_F(SharedRecordsetTest, GetRowsReturnsFieldsByRowsAndMovesOn) {
  AddRow("a", 1, 1);
  AddRow("b", 2, 2);
  AddRow("c", 3, 3);
  Recordset rs;
  rs.Open("SELECT Name, Anzahl FROM Messung ORDER BY Nr", connection_, adOpenKeyset);
  // From row 0, GetRows(2) gives a and b, indexed [field][row], and leaves the recordset on c.
  std::vector<std::vector<Variant>> two = rs.GetRows(2);
  ASSERT_EQ(two.size(), 2u);
  EXPECT_EQ(two[0], (std::vector<Variant>{Variant("a"), Variant("b")}));
  EXPECT_EQ(two[1], (std::vector<Variant>{Variant(1), Variant(2)}));
  EXPECT_EQ(rs.Fields("Name").Value(), Variant("c"));
  // GetRows() takes the one remaining row and leaves the recordset at EOF.
  EXPECT_EQ(rs.GetRows()[0].size(), 1u);
  EXPECT_TRUE(rs.Eof());
}

TEST_F(SharedRecordsetTest, RollbackLeavesNothingBehind) {
  connection_.BeginTrans();
  AddRow("a", 1, 1);
  // A row added through a recordset and a row inserted by Exec inside the transaction both
  // disappear on rollback.
  Exec("INSERT INTO Messung (Name) VALUES ('b')");
  EXPECT_EQ(Count(), 2);
  connection_.RollbackTrans();
  EXPECT_EQ(Count(), 0);
  connection_.BeginTrans();
  AddRow("c", 1, 1);
  connection_.CommitTrans();
  EXPECT_EQ(Names(), (std::vector<std::string>{"c"}));
}

TEST_F(SharedRecordsetTest, ExecuteCountsChangedRowsAndReturnsQueries) {
  AddRow("a", 1, 1);
  AddRow("b", 2, 1);
  AddRow("c", 3, 2);
  Variant affected;
  // Anzahl 1 matches rows a and b, so affected is 2. A statement without columns returns a closed
  // recordset.
  Recordset none = connection_.Execute("UPDATE Messung SET Wert = 0 WHERE Anzahl = 1", &affected);
  EXPECT_EQ(affected, Variant(2));
  EXPECT_EQ(none.State(), adStateClosed);
  // With client cursors the row count is known, and the default lock leaves the result read-only.
  connection_.SetCursorLocation(adUseClient);
  Recordset rows = connection_.Execute("SELECT * FROM Messung WHERE Wert = 0");
  EXPECT_EQ(rows.RecordCount(), 2);
  EXPECT_EQ(ErrorOf([&] { rows.AddNew(); }), kAdoUpdateReadOnly);
}

TEST_F(SharedRecordsetTest, CommandBindsItsParameters) {
  Command command;
  command.SetActiveConnection(connection_);
  command.SetCommandText("INSERT INTO Messung (Name, Wert, Anzahl) VALUES (?, ?, ?)");
  // The quote and the semicolon are stored as they stand, because the value is bound as a
  // parameter and not pasted into the SQL.
  command.AppendParameter(Variant("O'Brien; DROP TABLE Messung"));
  command.AppendParameter(Variant(1.5));
  command.AppendParameter(Variant(7));
  Variant affected;
  command.Execute(&affected);
  EXPECT_EQ(affected, Variant(1));
  // Parameters keep their values between executions; only those set again change.
  command.SetParameter(0, Variant("zweiter"));
  command.SetParameter(2, Variant::Null());
  command.Execute();
  EXPECT_EQ(Names(), (std::vector<std::string>{"O'Brien; DROP TABLE Messung", "zweiter"}));
  EXPECT_EQ(Count(" WHERE Anzahl IS NULL"), 1);
  // The three parameters are indexed 0 to 2, so index 3 raises.
  EXPECT_EQ(ErrorOf([&] { command.SetParameter(3, Variant(1)); }), kAdoItemNotFound);
}

TEST_F(SharedRecordsetTest, DuplicateKeyFailsAndKeepsTheExistingRow) {
  AddRow("alt", 1, 1);
  int32_t key = vb::CLng(Scalar("SELECT Nr FROM Messung"));
  Recordset rs;
  rs.Open("SELECT * FROM Messung WHERE Nr = -1", connection_, adOpenKeyset, adLockOptimistic);
  rs.AddNew();
  // Giving the new row the key of an existing row makes Update fail with the engine's duplicate
  // key error.
  rs.Fields("Nr").SetValue(Variant(key));
  rs.Fields("Name").SetValue(Variant("neu"));
  EXPECT_EQ(ErrorOf([&] { rs.Update(); }), Engine().duplicate_key_error);
  // CancelUpdate drops the failed addition, and the existing row stays untouched.
  rs.CancelUpdate();
  rs.Close();
  EXPECT_EQ(Names(), (std::vector<std::string>{"alt"}));
}

TEST_F(SharedRecordsetTest, ClosingTheConnectionClosesItsRecordsets) {
  AddRow("a", 1, 1);
  Recordset rs;
  rs.Open("SELECT * FROM Messung", connection_, adOpenKeyset, adLockOptimistic);
  // Closing the connection also closes the cursor of the recordset opened on it.
  connection_.Close();
  EXPECT_EQ(rs.State(), adStateClosed);
  EXPECT_EQ(connection_.State(), adStateClosed);
  EXPECT_EQ(ErrorOf([&] { connection_.Execute("SELECT * FROM Messung"); }), kAdoObjectClosed);
  // Open checks the connection before preparing anything, so a closed connection raises
  // kAdoConnectionUnusable.
  EXPECT_EQ(ErrorOf([&] { rs.Open("SELECT * FROM Messung", connection_); }),
            kAdoConnectionUnusable);
}

}  // namespace
}  // namespace platform::db::testing
