/*
 * Tests CompareJetText and JetLike directly, then runs SQL through JetTestDatabase to check each
 * registered function, its error texts, NOCASE ordering and uniqueness, jet_coerce on typed
 * columns, and the round trip of stored date texts. The last test checks that a file written with
 * the functions can still be read by a connection opened without them. The expected values assume
 * a comma decimal separator and German VB error text.
 */
#include "platform/db/jet_functions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/testing/jet_test_database.h"
#include "platform/db/jet_text_compare.h"

namespace platform::db {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Maps any compare result to -1, 0 or 1, so only its sign is checked.
int Sign(int value) { return (value > 0) - (value < 0); }

TEST(JetTextCompareTest, CaseAndUmlautsAsJet) {
  struct Case {
    const char* a;
    const char* b;
    // The expected sign of CompareJetText(a, b).
    int sign;
  } cases[] = {
      {"zaehler", "ZAEHLER", 0}, {"Zähler", "ZÄHLER", 0},
      {"straße", "STRAßE", 0},   {"ä", "a", 1},
      {"Äpfel", "Apfel", 1},     {"Äpfel", "Birne", -1},
      {"Öl", "Oma", -1},         {"Straße", "Strasse", 1},
      {"ß", "st", -1},           {"", "a", -1},
      {"ab", "abc", -1},         {"é", "E", 1},
      {"\xE4", "ä", 0},  // a Windows-1252 byte reads as the same letter
  };
  // Each case is checked in both orders, so the comparison must be antisymmetric.
  for (const Case& c : cases) {
    EXPECT_EQ(Sign(CompareJetText(c.a, c.b)), c.sign) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareJetText(c.b, c.a)), -c.sign) << c.b << " vs " << c.a;
  }
}

TEST(JetTextCompareTest, LikePatterns) {
  struct Case {
    const char* text;
    const char* pattern;
    // An empty escape means no escape character, as Like passes when ESCAPE is absent.
    const char* escape;
    bool match;
  } cases[] = {
      {"Zähler", "%ÄHL%", "", true},
      {"Zahler", "%äh%", "", false},
      {"abc", "a_c", "", true},
      {"abc", "ABC", "", true},
      {"ab", "a", "", false},
      {"", "%", "", true},
      {"a%c", "a[%]c", "", true},
      {"abc", "a[%]c", "", false},
      {"abc", "[a-c]bc", "", true},
      {"äbc", "[a-c]bc", "", true},
      {"dbc", "[!a-c]bc", "", true},
      {"abc", "[^a-c]bc", "", false},
      {"Ä1", "[ä]#", "", false},
      {"Ä1", "[ä][0-9]", "", true},
      {"x_y", "x!_y", "!", true},
      {"xay", "x!_y", "!", false},
      {"a[b", "a[b", "", true},
      {"aXbXc", "%X%X%", "", true},
      {"mississippi", "%iss%ppi", "", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JetLike(c.text, c.pattern, c.escape), c.match) << c.text << " LIKE " << c.pattern;
  }
}

// gtest builds a fresh fixture for every TEST_F, so each test starts with its own JetTestDatabase.
class JetFunctionsTest : public ::testing::Test {
 protected:
  JetTestDatabase db_;
};

// '2.0' against '5' shows jet_int returning a real for non-integer input. Serial 2 is two days
// after 1899-12-30, so adding one hour gives 1900-01-01 01:00:00.
TEST_F(JetFunctionsTest, ScalarFunctions) {
  struct Case {
    const char* sql;
    const char* value;
  } cases[] = {
      {"SELECT jet_int(2.7)", "2.0"},
      {"SELECT jet_int(-2.5)", "-3.0"},
      {"SELECT jet_int(5)", "5"},
      {"SELECT jet_int('2,5')", "2.0"},
      {"SELECT jet_int(NULL)", "NULL"},
      {"SELECT jet_intdiv(9, 4)", "2"},
      {"SELECT jet_intdiv(-9, 4)", "-2"},
      {"SELECT jet_intdiv(10.5, 4)", "2"},
      {"SELECT jet_mod(-9, 4)", "-1"},
      {"SELECT jet_mod(10.5, 4)", "2"},
      {"SELECT jet_mod(NULL, 4)", "NULL"},
      {"SELECT jet_format(1.23456, '#.000')", "1,235"},
      {"SELECT jet_format(1234, '#.000')", "1234,000"},
      {"SELECT jet_format(NULL, '0')", "NULL"},
      {"SELECT jet_format('2021-08-15 10:00:00', 'dd.mm.yyyy')", "15.08.2021"},
      {"SELECT jet_dateadd('s', 1672531200, '1/1/1970')", "2023-01-01 00:00:00"},
      {"SELECT jet_dateadd('d', 1, '2021-08-15 10:00:00')", "2021-08-16 10:00:00"},
      {"SELECT jet_dateadd('m', 1, '31.01.2021')", "2021-02-28 00:00:00"},
      {"SELECT jet_dateadd('h', 1, 2)", "1900-01-01 01:00:00"},
      {"SELECT jet_dateadd('s', NULL, '1/1/1970')", "NULL"},
  };
  for (const Case& c : cases) EXPECT_EQ(db_.Value(c.sql), c.value) << c.sql;
}

TEST_F(JetFunctionsTest, FailuresCarryVbText) {
  EXPECT_THAT(db_.Error("SELECT jet_intdiv(1, 0)"), HasSubstr("Division durch Null"));
  // 0.4 rounds to a divisor of 0.
  EXPECT_THAT(db_.Error("SELECT jet_mod(1, 0.4)"), HasSubstr("Division durch Null"));
  EXPECT_NE(db_.Error("SELECT jet_intdiv('abc', 1)"), "");
  EXPECT_NE(db_.Error("SELECT jet_dateadd('x', 1, '1/1/1970')"), "");
  EXPECT_THAT(db_.Error("SELECT 'a' LIKE 'a' ESCAPE 'xy'"), HasSubstr("single character"));
}

TEST_F(JetFunctionsTest, TextColumnsCompareAndSortAsJet) {
  db_.Exec("CREATE TABLE t (name TEXT(20))");
  for (const char* name : {"Zähler b", "Apfel", "zähler A", "Birne", "Äpfel"}) {
    db_.Exec(std::string("INSERT INTO t (name) VALUES ('") + name + "')");
  }
  // Apfel sorts before Äpfel, so ä follows a when the rest is equal; zähler A and Zähler b order
  // by the later letter while case is ignored.
  EXPECT_THAT(db_.Rows("SELECT name FROM t ORDER BY name"),
              ElementsAre("Apfel", "Äpfel", "Birne", "zähler A", "Zähler b"));
  EXPECT_THAT(db_.Rows("SELECT name FROM t WHERE name = 'ZÄHLER a'"), ElementsAre("zähler A"));
  EXPECT_THAT(db_.Rows("SELECT name FROM t WHERE name > 'apfel' AND name < 'b'"),
              ElementsAre("Äpfel"));
  EXPECT_THAT(db_.Rows("SELECT name FROM t WHERE name LIKE '%ÄHLER%' ORDER BY name"),
              ElementsAre("zähler A", "Zähler b"));
  // 'a%' does not match Äpfel, because LIKE keeps ä apart from a; only Apfel is counted.
  EXPECT_THAT(db_.Rows("SELECT Count(*) FROM t WHERE name LIKE 'a%'"), ElementsAre("1"));
  EXPECT_EQ(db_.Value("SELECT NULL LIKE 'a'"), "NULL");

  db_.Exec("Create UNIQUE INDEX name ON t (name)");
  // The index uses the column's NOCASE collation, so APFEL collides with Apfel while Apfels does
  // not.
  EXPECT_THAT(db_.Error("INSERT INTO t (name) VALUES ('APFEL')"), HasSubstr("UNIQUE"));
  EXPECT_EQ(db_.Error("INSERT INTO t (name) VALUES ('Apfels')"), "");
}

TEST_F(JetFunctionsTest, CoerceConvertsTextsByDeclaredType) {
  db_.Exec(
      "CREATE TABLE t (n LONG, s SMALLINT, r SINGLE, d DOUBLE, c CURRENCY, dt DATE, b BIT, "
      "x TEXT(10))");
  db_.Exec(
      "INSERT INTO t (n, s, r, d, c, dt, b, x) VALUES ('12', '2,5', '1234,5', '1.234,25', "
      "'0,5', '15.08.2021 10:00:00', 'Wahr', '0001')");
  EXPECT_THAT(
      db_.NativeRows("SELECT n, typeof(n), s, r, typeof(r), d, c, dt, b, x, typeof(x) FROM t"),
      ElementsAre("12|integer|2|1234.5|real|1234.25|0.5|2021-08-15 10:00:00|-1|0001|text"));

  db_.Exec("UPDATE t SET t.d = '', t.dt = '2021-08-16 00:00:00', b = 'False'");
  // '' becomes NULL and 'False' becomes 0, even with the table-qualified t.d.
  EXPECT_THAT(db_.NativeRows("SELECT d, dt, b FROM t"), ElementsAre("NULL|2021-08-16 00:00:00|0"));

  // 'abc' does not convert for a DOUBLE column, so the insert fails.
  EXPECT_NE(db_.Error("INSERT INTO t (d) VALUES ('abc')"), "");
  // A column that is not there is left to SQLite's own message.
  EXPECT_THAT(db_.Error("INSERT INTO t (nope) VALUES ('1')"), HasSubstr("nope"));
}

TEST(JetStoredDateTest, TextAndBack) {
  vb::VbDate date = vb::SerialFromCivil(2021, 8, 15, 10, 5, 59);
  EXPECT_EQ(StoredDateText(date), "2021-08-15 10:05:59");
  EXPECT_EQ(StoredDateText(vb::SerialFromCivil(1899, 12, 30)), "1899-12-30 00:00:00");
  // In -1.25 the whole part is the day (1899-12-29) and the fraction is taken as the time, 0.25 of
  // a day being 06:00.
  EXPECT_EQ(StoredDateText(vb::VbDate{-1.25}), "1899-12-29 06:00:00");

  vb::VbDate read;
  ASSERT_TRUE(ParseStoredDate("2021-08-15 10:05:59", read));
  EXPECT_EQ(read, date);
  ASSERT_TRUE(ParseStoredDate("2024-02-29", read));
  EXPECT_EQ(read, vb::SerialFromCivil(2024, 2, 29));
  // Rejected: a nonexistent day, an unpadded month, another field order, the T separator, hour 24,
  // month 13, empty text and missing seconds.
  for (const char* text : {"2021-02-29", "2021-8-15", "15.08.2021", "2021-08-15T10:00:00",
                           "2021-08-15 24:00:00", "2021-13-01", "", "2021-08-15 10:00"}) {
    EXPECT_FALSE(ParseStoredDate(text, read)) << text;
  }
}

TEST(JetFileTest, StaysReadableWithoutTheJetFunctions) {
  std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("jet_file_test_" + std::to_string(::getpid()));
  std::filesystem::remove(path);
  {
    // The inner scope closes this connection before the plain one opens the same file.
    JetTestDatabase db(path.string());
    db.Exec("CREATE TABLE t (name TEXT(20), n LONG)");
    db.Exec("Create INDEX name ON t (name)");
    db.Exec("INSERT INTO t (name, n) VALUES ('Zähler', '1')");
  }
  {
    JetTestDatabase plain(path.string(), false);
    // The query differs from the stored name only in the case of an ASCII letter, so SQLite's own
    // NOCASE still finds it, and n reads back as the integer 1.
    EXPECT_THAT(plain.NativeRows("SELECT name, n FROM t WHERE name = 'zähler'"),
                ElementsAre("Zähler|1"));
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace platform::db
