/*
 * Checks which Find conditions take the indexed path, and that an indexed Find lands where the
 * row-by-row search lands. The fixture builds a small SQLite-backed table holding repeated, text
 * and null values, and opens a keyset recordset on it. ExpectSameAsScan compares each condition
 * with the same condition in parentheses, which the parser refuses and Find therefore checks row
 * by row. Later tests add, change, delete and filter rows, and change rows through a second
 * connection, between lookups.
 */
#include "platform/db/find_index.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/convert.h"

namespace platform::db {
namespace {

using vb::Variant;

TEST(FindIndexTest, OnlyOneFieldEqualToAWholeNumberIsLookedUp) {
  struct Case {
    const char* text;
    bool indexed;
    const char* field;
    int64_t value;
  };
  // "E_01=007" shows that leading zeros are accepted. Each rejected case breaks one parser rule: a
  // fraction, a quoted value, another operator, parentheses, a second condition, brackets, a
  // missing number, or 16 digits.
  const Case cases[] = {
      {"TM=1700000000", true, "TM", 1700000000},
      {"  tm = -5 ", true, "tm", -5},
      {"E_01=007", true, "E_01", 7},
      {"TM=1.5", false, "", 0},
      {"TM='5'", false, "", 0},
      {"TM<>5", false, "", 0},
      {"TM>=5", false, "", 0},
      {"(TM=5)", false, "", 0},
      {"TM=5 AND Nr=1", false, "", 0},
      {"[TM]=5", false, "", 0},
      {"TM=", false, "", 0},
      {"TM=1234567890123456", false, "", 0},  // past what a double holds exactly
  };
  for (const Case& c : cases) {
    std::string field;
    int64_t value = 0;
    EXPECT_EQ(ParseWholeNumberEquality(c.text, field, value), c.indexed) << c.text;
    if (c.indexed) {
      EXPECT_EQ(field, c.field) << c.text;
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

// A raw table on SQLite with rows read at open, and a second connection that changes rows
// behind the recordset's back.
class IndexedFindTest : public ::testing::Test {
 protected:
  void SetUp() override {
    OpenSqliteSession(folder_ / "roh.mdb", /*create=*/true);
    connection_ = Connect();
    connection_.Execute(
        "CREATE TABLE Roh (NR COUNTER PRIMARY KEY, TM LONG, Notiz TEXT(20), Wert DOUBLE)");
    for (const char* values :
         {"10, '10', 1.5", "20, 'x', 20", "Null, Null, Null", "10, '10', 10", "30, '30', 2.5"}) {
      connection_.Execute(std::string("INSERT INTO Roh (TM, Notiz, Wert) VALUES (") + values + ")");
    }
    // Ordering by NR makes row positions follow insertion order.
    rs_.Open("SELECT * FROM Roh ORDER BY NR", connection_, adOpenKeyset, adLockOptimistic);
  }

  Connection Connect() const {
    Connection connection;
    connection.SetProvider(kJetProvider);
    connection.SetProperty("Data Source", Variant(folder_ / "roh.mdb"));
    connection.SetMode(adModeReadWrite);
    connection.Open();
    return connection;
  }

  void Add(int32_t tm) {
    rs_.AddNew();
    rs_.Fields("TM").SetValue(Variant(tm));
    rs_.Update();
  }

  // Where Find leaves the recordset (-1 BOF, RecordCount EOF) from `start`.
  int32_t FindFrom(const std::string& criteria, int32_t start, int32_t skip, int direction) {
    rs_.MoveFirst();
    // The start row is reached by stepping from the first row, so each search begins from a known
    // position.
    for (int32_t i = 0; i < start; ++i) rs_.MoveNext();
    rs_.Find(criteria, skip, direction);
    if (rs_.Bof()) return -1;
    // EOF is reported as RecordCount, so it cannot be confused with a row position.
    if (rs_.Eof()) return rs_.RecordCount();
    return Position();
  }

  int32_t Position() {
    // Finds the current row's place by its NR, scanning from the first row. This moves the cursor.
    int32_t nr = vb::CLng(rs_.Fields("NR").Value());
    rs_.MoveFirst();
    int32_t p = 0;
    while (vb::CLng(rs_.Fields("NR").Value()) != nr) {
      rs_.MoveNext();
      ++p;
    }
    return p;
  }

  // Every lookup of `field` = value from every row, both ways, with and without a skip,
  // lands where the same condition in parentheses (checked row by row) lands.
  void ExpectSameAsScan(const std::string& field,
                        const std::vector<int>& values = {10, 20, 30, 40, 2, 0}) {
    // The default values include 0, which no row holds. They also include 40, which the TM column
    // holds only once Add(40) runs.
    for (int value : values) {
      std::string plain = field + "=" + std::to_string(value);
      for (int32_t start = 0; start < rs_.RecordCount(); ++start) {
        for (int direction : {adSearchForward, adSearchBackward}) {
          // Skip 0 lets the current row match; skip 1 starts from the next row in the search
          // direction.
          for (int32_t skip : {0, 1}) {
            EXPECT_EQ(FindFrom(plain, start, skip, direction),
                      FindFrom("(" + plain + ")", start, skip, direction))
                << plain << " from " << start << " skip " << skip << " dir " << direction;
          }
        }
      }
    }
  }

  fs::TempFolder folder_;
  Connection connection_;
  Recordset rs_;
};

TEST_F(IndexedFindTest, LandsWhereTheRowByRowSearchLands) {
  ExpectSameAsScan("TM");
  // Rows added after the first lookups bring a repeated key (20) and a new one (40).
  Add(20);
  Add(40);
  ExpectSameAsScan("TM");
  // A text column compares its texts as numbers, a double column its fractions.
  ExpectSameAsScan("Notiz");
  ExpectSameAsScan("Wert");
}

TEST_F(IndexedFindTest, FindsRowsAddedAfterItsFirstUseAndForgetsNoneAfterChanges) {
  // No row holds 40 yet, so Find ends at EOF. The next Find must see the row added afterwards.
  rs_.Find("TM=40");
  EXPECT_TRUE(rs_.Eof());
  Add(40);
  rs_.MoveFirst();
  rs_.Find("TM=40");
  ASSERT_FALSE(rs_.Eof());
  EXPECT_EQ(rs_.Fields("TM").Value(), Variant(40));

  // A changed TM, a deleted row and a filter each leave the lookup right.
  rs_.MoveFirst();
  // The first row's TM changes from 10 to 50, so lookups of either value must follow the change.
  rs_.Fields("TM").SetValue(Variant(50));
  rs_.Update();
  ExpectSameAsScan("TM");
  rs_.MoveFirst();
  rs_.Find("TM=50");
  EXPECT_FALSE(rs_.Eof());
  rs_.MoveFirst();
  rs_.MoveNext();
  // Deletes the second row, shifting every later position down by one.
  rs_.Delete();
  ExpectSameAsScan("TM");
  // Under the filter, rows below 20 drop out of the positions the search walks.
  rs_.SetFilter(Variant("TM >= 20"));
  ExpectSameAsScan("TM");
  Add(60);
  ExpectSameAsScan("TM");
}

TEST_F(IndexedFindTest, ARowAddedWithoutItsFieldIsReadBackForIt) {
  rs_.Find("TM=10");
  // The added row gets no TM, so its value must be read back before it can count for a lookup.
  rs_.AddNew();
  rs_.Fields("Notiz").SetValue(Variant("ohne Tm"));
  rs_.Update();
  ExpectSameAsScan("TM");
}

TEST_F(IndexedFindTest, ARowChangedBehindTheRecordsetsBackIsJudgedByItsRow) {
  Add(70);
  Add(80);
  rs_.MoveFirst();
  rs_.Find("TM=70");
  ASSERT_FALSE(rs_.Eof());
  Connection other = Connect();
  // The other connection changes and deletes rows the keyset still lists. Lookups of the old value
  // 70, the new value 71 and the deleted 80 must each agree with the row-by-row search.
  other.Execute("UPDATE Roh SET TM = 71 WHERE TM = 70");
  other.Execute("DELETE FROM Roh WHERE TM = 80");
  ExpectSameAsScan("TM", {70, 71, 80});
}

}  // namespace
}  // namespace platform::db
