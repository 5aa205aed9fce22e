/*
 * Runs the DAO field helpers against a small basis database that the fixture builds, and checks
 * return codes, table contents, LetzterFehler and the log text. Each test fills a table, calls one
 * helper and reads back what it wrote, returned or logged. SetTabellenFeld and GetTabllenFeld get
 * most cases: number, text and date keys, keys with apostrophes, Null fields, unknown fields and
 * tables, and a query handed back. Further tests cover GetZaehlerFeld through DAO and through an
 * open adobasis, and ZaehlerPlatzZuOrdnungLaden choosing among a meter's rows.
 */
#include "orvomaster/database/dao_fields.h"

#include <gtest/gtest.h>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "platform/vb/vb_date.h"

namespace orvo {
namespace {

namespace dao = platform::db::dao;
using platform::vb::Variant;

// A basis database with a small keyed table: Nr 1 (A 1, B 2), Nr 2 (A 3, B Null), and the
// text keys of Kunde.
class DaoFieldsTest : public ::testing::Test {
 protected:
  // Kunde holds the name O'Brien and the name '12', so the tests can check that a key with an
  // apostrophe, or a number compared as a text, is matched as a literal.
  void SetUp() override {
    folder_.Execute({"CREATE TABLE Werte (Nr LONG, Name TEXT(20), A LONG, B LONG, C DOUBLE)",
                     "INSERT INTO Werte VALUES (1, 'eins', 1, 2, 1.5)",
                     "INSERT INTO Werte VALUES (2, 'zwei', 3, Null, 0)",
                     "CREATE TABLE Kunde (Name TEXT(30), Ort TEXT(30))",
                     "INSERT INTO Kunde VALUES ('O''Brien', 'Dublin')",
                     "INSERT INTO Kunde VALUES ('12', 'Zwölf')"});
  }

  // Collects one field of every row of `sql` in the query's order, with Null as "<Null>" and every
  // other value through CStr, so a test can compare the whole table after a write.
  std::vector<std::string> Rows(const std::string& sql, const std::string& field) {
    dao::Recordset rs = daoBasis.OpenRecordset(sql, dao::dbOpenSnapshot);
    std::vector<std::string> values;
    for (; !rs.Eof(); rs.MoveNext()) {
      Variant v = rs.Fields(field).Value();
      values.push_back(v.IsNull() ? "<Null>" : platform::vb::CStr(v));
    }
    return values;
  }

  // The tables this creates are the ones daoBasis reads in every test, and LogText gives the log
  // that the helpers write on failure.
  DaoBasisFolder folder_;
};

TEST_F(DaoFieldsTest, SetTabellenFeldWritesTheKeyedRow) {
  struct Case {
    const char* name;
    std::string table, key_field;
    Variant key;
    std::string field;
    Variant value;
    std::string check_sql, check_field, expected;
  };
  // Each expected text lists the checked field row by row. In "numeric key", row Nr 2 gets B = 7
  // and Nr 1 keeps 2, giving "2|7". In "text key with an apostrophe", '12' sorts before
  // 'O''Brien', so Zwölf comes first and the changed Cork second.
  const Case cases[] = {
      {"numeric key", "Werte", "Nr", Variant(2), "B", Variant(7), "SELECT B FROM Werte ORDER BY Nr",
       "B", "2|7"},
      {"numeric key as text", "Werte", "Nr", Variant("1"), "A", Variant(9),
       "SELECT A FROM Werte ORDER BY Nr", "A", "9|3"},
      {"text key with an apostrophe", "Kunde", "Name", Variant("O'Brien"), "Ort", Variant("Cork"),
       "SELECT Ort FROM Kunde ORDER BY Name", "Ort", "Zwölf|Cork"},
      {"the caller's query", "SELECT * FROM Werte WHERE Name = 'zwei'", "", Variant(), "Name",
       Variant("ZWEI"), "SELECT Name FROM Werte ORDER BY Nr", "Name", "eins|ZWEI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Dropping and rebuilding both tables keeps one case's write out of the next case's check.
    folder_.Execute({"DROP TABLE Werte", "DROP TABLE Kunde"});
    SetUp();  // a fresh copy of the rows for every case
    EXPECT_EQ(SetTabellenFeld(daoBasis, c.table, c.key_field, c.key, c.field, c.value), 0);
    std::vector<std::string> rows = Rows(c.check_sql, c.check_field);
    std::string joined;
    // Joins the rows with "|" in the order of check_sql, so the expected text also fixes which row
    // changed.
    for (const std::string& r : rows) joined += (joined.empty() ? "" : "|") + r;
    EXPECT_EQ(joined, c.expected);
  }
}

TEST_F(DaoFieldsTest, SetTabellenFeldWithoutARowWritesNothing) {
  LetzterFehler = "vorher";
  // Nr 5 matches nothing. The second key holds quotes and OR, but it is bound as one text literal,
  // so it matches no name either, and both calls return -2.
  EXPECT_EQ(SetTabellenFeld(daoBasis, "Werte", "Nr", Variant(5), "A", Variant(1)), -2);
  EXPECT_EQ(
      SetTabellenFeld(daoBasis, "Kunde", "Name", Variant("x' OR 'a'='a"), "Ort", Variant("weg")),
      -2);
  // Both tables read back exactly as SetUp left them.
  EXPECT_EQ(Rows("SELECT A FROM Werte ORDER BY Nr", "A"), (std::vector<std::string>{"1", "3"}));
  EXPECT_EQ(Rows("SELECT Ort FROM Kunde ORDER BY Name", "Ort"),
            (std::vector<std::string>{"Zwölf", "Dublin"}));
  EXPECT_EQ(LetzterFehler, "vorher");  // no row is no error
  EXPECT_EQ(folder_.LogText(), "");
}

// An unknown field and an unknown table both fail with -2. The first error text is saved before
// the second call overwrites LetzterFehler, so the log can be checked for both lines.
TEST_F(DaoFieldsTest, SetTabellenFeldFailuresAreLogged) {
  EXPECT_EQ(SetTabellenFeld(daoBasis, "Werte", "Nr", Variant(1), "Fehlt", Variant(1)), -2);
  std::string first = LetzterFehler;
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(SetTabellenFeld(daoBasis, "Fehlt", "Nr", Variant(1), "A", Variant(1)), -2);
  std::string log = folder_.LogText();
  EXPECT_NE(log.find("Fehler in SetTabellenFeld : " + first), std::string::npos);
  EXPECT_NE(log.find("Fehler in SetTabellenFeld : " + LetzterFehler), std::string::npos);
}

TEST_F(DaoFieldsTest, GetTabllenFeldJoinsTheListedFields) {
  struct Case {
    const char* name;
    std::string table, key_field;
    Variant key;
    std::string fields;
    bool quote;
    std::string expected;
  };
  // "one field with its ;" still gives the bare "1", because only one field is listed. C holds 1.5
  // and comes back as "1,5", with a decimal comma. The key " 2 " with spaces is taken as the
  // number 2. "ZWEI" finds 'zwei', because the text comparison ignores case. With quoteKey,
  // Variant(12) is compared as '12' and finds Zwölf.
  const Case cases[] = {
      {"two fields", "Werte", "Nr", Variant(1), "A;B", false, "1;2;"},
      {"one field", "Werte", "Nr", Variant(1), "A", false, "1"},
      {"one field with its ;", "Werte", "Nr", Variant(1), "A;", false, "1"},
      {"a number in German", "Werte", "Nr", Variant(1), "C", false, "1,5"},
      {"a numeric key in a text", "Werte", "Nr", Variant(" 2 "), "Name", false, "zwei"},
      {"a text key", "Werte", "Name", Variant("ZWEI"), "Nr", false, "2"},
      {"a text key with an apostrophe", "Kunde", "Name", Variant("O'Brien"), "Ort", false,
       "Dublin"},
      {"a number forced to be a text", "Kunde", "Name", Variant(12), "Ort", true, "Zwölf"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Cleared before each case, so a success is shown to leave it empty.
    LetzterFehler = "";
    EXPECT_EQ(GetTabllenFeld(daoBasis, c.table, c.key_field, c.key, c.fields, c.quote), c.expected);
    EXPECT_EQ(LetzterFehler, "");
  }
  EXPECT_EQ(folder_.LogText(), "");
}

TEST_F(DaoFieldsTest, GetTabllenFeldKeepsThePlaceOfANullField) {
  // Row Nr 2 has B Null. In "A;B;Name" its place stays empty between the ";"s, giving "3;;zwei;".
  // A single Null field gives "". Both calls set LetzterFehler to "Null", and neither writes a log
  // line.
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Werte", "Nr", Variant(2), "A;B;Name"), "3;;zwei;");
  EXPECT_EQ(LetzterFehler, "Null");
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Werte", "Nr", Variant(2), "B"), "");
  EXPECT_EQ(LetzterFehler, "Null");
  EXPECT_EQ(folder_.LogText(), "");
}

// `select` starts empty, so the first call fills it with the query it built.
TEST_F(DaoFieldsTest, GetTabllenFeldHandsBackItsQueryForTheNextCall) {
  std::string select;
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Werte", "Nr", Variant(1), "Name", false, select), "eins");
  EXPECT_EQ(select,
            "  SELECT  DISTINCTROW *  From Werte Where ((Werte.Nr=1)) WITH OWNERACCESS OPTION;");
  // The second call runs the first call's query, whatever the other arguments say.
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Kunde", "Name", Variant("O'Brien"), "Name", false, select),
            "eins");

  // Emptied again so the next call builds a new query from its own arguments.
  select.clear();
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Kunde", "Name", Variant("O'Brien"), "Ort", false, select),
            "Dublin");
  // The apostrophe of O'Brien is doubled inside the quoted literal of the query handed back.
  EXPECT_EQ(select,
            "  SELECT  DISTINCTROW *  From Kunde Where ((Kunde.Name='O''Brien')) WITH "
            "OWNERACCESS OPTION;");
  // Empty table and key field are ignored, because `select` already holds the Kunde query.
  EXPECT_EQ(GetTabllenFeld(daoBasis, "", "", Variant(), "Ort", false, select), "Dublin");

  select.clear();
  // With quoteKey set, the number 12 appears in the query as the quoted text '12'.
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Kunde", "Name", Variant(12), "Ort", true, select), "Zwölf");
  EXPECT_NE(select.find("(Kunde.Name='12')"), std::string::npos);
  EXPECT_EQ(GetTabllenFeld(daoBasis, "", "", Variant(), "Ort", false, select), "Zwölf");
}

// The row is stored through a recordset, so Tag holds the date value itself. The lookup by date
// must find it, and so must a rerun of the query handed back.
TEST_F(DaoFieldsTest, GetTabllenFeldFindsADateKey) {
  folder_.Execute({"CREATE TABLE Tage (Tag DATETIME, Name TEXT(20))"});
  dao::Recordset rs = daoBasis.OpenRecordset("Tage");
  rs.AddNew();
  rs.Fields("Tag").SetValue(Variant(platform::vb::SerialFromCivil(2024, 12, 24)));
  rs.Fields("Name").SetValue(Variant("Heiligabend"));
  rs.Update();
  rs.Close();
  std::string select;
  Variant day(platform::vb::SerialFromCivil(2024, 12, 24));
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Tage", "Tag", day, "Name", false, select), "Heiligabend");
  EXPECT_EQ(GetTabllenFeld(daoBasis, "", "", Variant(), "Name", false, select), "Heiligabend");
  EXPECT_EQ(folder_.LogText(), "");
}

TEST_F(DaoFieldsTest, GetTabllenFeldFailuresLogAndKeepWhatWasRead) {
  // Nr 9 has no row: the result is "" and LetzterFehler holds the error. The next call reads A,
  // then fails at Fehlt, so it returns only "1;" and never reaches B. Each log line names the
  // table and the key field after the error text.
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Werte", "Nr", Variant(9), "A;B"), "");
  std::string no_row = LetzterFehler;
  EXPECT_FALSE(no_row.empty());
  EXPECT_EQ(GetTabllenFeld(daoBasis, "Werte", "Nr", Variant(1), "A;Fehlt;B"), "1;");
  std::string log = folder_.LogText();
  EXPECT_NE(log.find("Fehler GetTabllenFeld : " + no_row + "  Tabelle Werte  KeyField Nr"),
            std::string::npos);
  EXPECT_NE(log.find("Fehler GetTabllenFeld : " + LetzterFehler + "  Tabelle Werte  KeyField Nr"),
            std::string::npos);
}

// adobasis is not opened here, so every lookup takes the DAO path. A Null value, a missing meter
// and an unknown field all give "" and leave LetzterFehler at "vorher".
TEST_F(DaoFieldsTest, GetZaehlerFeldReadsThroughDaoWithoutAdobasis) {
  folder_.Execute({"CREATE TABLE zaehler (LZNR LONG, ZName TEXT(20), ZOrt TEXT(20))",
                   "INSERT INTO zaehler VALUES (7, 'Hauptzähler', Null)"});
  LetzterFehler = "vorher";
  EXPECT_EQ(GetZaehlerFeld(Variant(7), "ZName"), Variant("Hauptzähler"));
  EXPECT_EQ(GetZaehlerFeld(Variant(7), "ZOrt"), Variant(""));
  EXPECT_EQ(GetZaehlerFeld(Variant(8), "ZName"), Variant(""));
  EXPECT_EQ(GetZaehlerFeld(Variant(7), "Fehlt"), Variant(""));
  EXPECT_EQ(LetzterFehler, "vorher");
}

TEST_F(DaoFieldsTest, GetZaehlerFeldUsesAdobasisWhenOpen) {
  folder_.Execute({"CREATE TABLE zaehler (LZNR LONG, ZName TEXT(20))",
                   "INSERT INTO zaehler VALUES (7, 'über ADO')"});
  adobasis.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder_.BasisFile());
  // The value is changed through DAO after adobasis is opened. The read of 'geändert' shows that
  // the lookup sees the same file.
  daoBasis.Execute("UPDATE zaehler SET ZName = 'geändert'");
  EXPECT_EQ(GetZaehlerFeld(Variant(7), "ZName"), Variant("geändert"));
  daoBasis.Close();  // the ADO path does not need the DAO handle
  EXPECT_EQ(GetZaehlerFeld(Variant(7), "ZName"), Variant("geändert"));
}

TEST_F(DaoFieldsTest, ZaehlerPlatzZuOrdnungLadenSkipsRemovedMeters) {
  folder_.Execute(
      {"CREATE TABLE zaehler (LZNR LONG, ZQUELLE TEXT(20))",
       "CREATE TABLE tbZaehlerPlatzZuOrdnung (lznr LONG, EinbauDat DATETIME, AusbauDat DATETIME, "
       "EinbauZStand DOUBLE, AusbauZStand DOUBLE, TmMonEinBau LONG)",
       "INSERT INTO zaehler VALUES (1, 'M-Bus')", "INSERT INTO zaehler VALUES (2, 'Ausgebaut')"});
  // Writes one row through a recordset, so dates and counter readings can be stored as
  // Variant::Null.
  auto add = [](int32_t lznr, Variant einbau, Variant ausbau, Variant z_ein, Variant z_aus) {
    dao::Recordset rs = daoBasis.OpenRecordset("tbZaehlerPlatzZuOrdnung");
    rs.AddNew();
    rs.Fields("lznr").SetValue(Variant(lznr));
    rs.Fields("EinbauDat").SetValue(einbau);
    rs.Fields("AusbauDat").SetValue(ausbau);
    rs.Fields("EinbauZStand").SetValue(z_ein);
    rs.Fields("AusbauZStand").SetValue(z_aus);
    rs.Update();
  };
  add(1, Variant(platform::vb::SerialFromCivil(2024, 3, 1)), Variant::Null(), Variant(12.5),
      Variant::Null());
  add(2, Variant(platform::vb::SerialFromCivil(2020, 1, 1)),
      Variant(platform::vb::SerialFromCivil(2023, 1, 1)), Variant(1.0), Variant(2.0));
  Variant einbau = Variant("alt"), ausbau = Variant("alt"), z_ein = Variant("alt"),
          z_aus = Variant("alt");
  EXPECT_EQ(ZaehlerPlatzZuOrdnungLaden(daoBasis, 1, einbau, ausbau, z_ein, z_aus), 0);
  // CStr shows the date as dd.mm.yyyy. The missing AusbauDat and AusbauZStand come back as Null,
  // replacing "alt".
  EXPECT_EQ(platform::vb::CStr(einbau), "01.03.2024");
  EXPECT_TRUE(ausbau.IsNull());
  EXPECT_EQ(platform::vb::CDbl(z_ein), 12.5);
  EXPECT_TRUE(z_aus.IsNull());

  Variant untouched = Variant("alt");
  Variant u2 = untouched, u3 = untouched, u4 = untouched;
  // Meter 2 is 'Ausgebaut' and meter 3 has no row. Both return -1, and the outputs keep "alt".
  EXPECT_EQ(ZaehlerPlatzZuOrdnungLaden(daoBasis, 2, untouched, u2, u3, u4), -1);
  EXPECT_EQ(ZaehlerPlatzZuOrdnungLaden(daoBasis, 3, untouched, u2, u3, u4), -1);
  EXPECT_EQ(untouched, Variant("alt"));
}

// A meter that moved keeps its old rows: the open row counts, else the latest installation,
// whatever order the rows were stored in.
TEST_F(DaoFieldsTest, ZaehlerPlatzZuOrdnungLadenTakesTheCurrentOfSeveralRows) {
  folder_.Execute(
      {"CREATE TABLE zaehler (LZNR LONG, ZQUELLE TEXT(20))",
       "CREATE TABLE tbZaehlerPlatzZuOrdnung (lznr LONG, EinbauDat DATETIME, AusbauDat DATETIME, "
       "EinbauZStand DOUBLE, AusbauZStand DOUBLE, TmMonEinBau LONG)",
       "INSERT INTO zaehler VALUES (1, 'M-Bus')", "INSERT INTO zaehler VALUES (2, 'M-Bus')"});
  // A date given as year (0 for Null), 1 January or 30 June.
  auto date = [](int year, bool june = false) {
    if (year == 0) return Variant::Null();
    return Variant(platform::vb::SerialFromCivil(year, june ? 6 : 1, june ? 30 : 1));
  };
  auto add = [](int32_t lznr, Variant einbau, Variant ausbau, double z_ein, double z_aus) {
    dao::Recordset rs = daoBasis.OpenRecordset("tbZaehlerPlatzZuOrdnung");
    rs.AddNew();
    rs.Fields("lznr").SetValue(Variant(lznr));
    rs.Fields("EinbauDat").SetValue(einbau);
    rs.Fields("AusbauDat").SetValue(ausbau);
    rs.Fields("EinbauZStand").SetValue(Variant(z_ein));
    rs.Fields("AusbauZStand").SetValue(Variant(z_aus));
    rs.Update();
  };
  // Meter 1: an old closed row first, the open row in the middle.
  add(1, date(2019), date(2021, true), 1, 2);
  // The row with AusbauDat Null is meter 1's open row. It is stored between two closed rows.
  add(1, date(2022), date(0), 3, 0);
  add(1, date(2015), date(2018, true), 5, 6);
  // Meter 2: only closed rows; the latest installation counts, one without a date never.
  add(2, date(2019), date(2021, true), 7, 8);
  add(2, date(2022), date(2023, true), 9, 10);
  // This row has no EinbauDat but the latest AusbauDat. The expected 01.01.2022 / 30.06.2023 / 10
  // show that it is passed over for the 2022 row.
  add(2, date(0), date(2024, true), 11, 12);
  // The same four Variants serve both calls, so the second call must overwrite what the first call
  // wrote.
  Variant einbau, ausbau, z_ein, z_aus;
  ASSERT_EQ(ZaehlerPlatzZuOrdnungLaden(daoBasis, 1, einbau, ausbau, z_ein, z_aus), 0);
  EXPECT_EQ(platform::vb::CStr(einbau), "01.01.2022");
  EXPECT_TRUE(ausbau.IsNull());
  EXPECT_EQ(platform::vb::CDbl(z_ein), 3);
  ASSERT_EQ(ZaehlerPlatzZuOrdnungLaden(daoBasis, 2, einbau, ausbau, z_ein, z_aus), 0);
  EXPECT_EQ(platform::vb::CStr(einbau), "01.01.2022");
  EXPECT_EQ(platform::vb::CStr(ausbau), "30.06.2023");
  EXPECT_EQ(platform::vb::CDbl(z_aus), 10);
}

}  // namespace
}  // namespace orvo
