/*
 * Checks the connection-text helpers with fixed inputs: splitting into pairs, choosing an engine
 * by provider name, finding the Jet file, and the three ways of hiding passwords (dropping the
 * pair, masking per pair, masking where they stand in free text).
 */
#include "platform/db/connection_string.h"

#include <gtest/gtest.h>

namespace platform::db {
namespace {

TEST(ConnectionStringTest, SplitsPairsWithBracedAndQuotedValues) {
  // One text covers each value form: "{p;w{x}}}" keeps its ";" and reads "}}" as one "}", the
  // quoted value keeps its inner pairs, the empty piece in ";;" is skipped and "ohne", having no
  // "=", yields no pair, so five parts remain.
  std::vector<ConnectionPart> parts = ParseConnectionString(
      "DRIVER={MySQL ODBC 5.1 Driver}; DATABASE=lu~mio; PWD={p;w{x}}}; "
      "Extended Properties=\"DSN=a;UID=b\";;ohne; Option=3");
  ASSERT_EQ(parts.size(), 5u);
  EXPECT_EQ(parts[0].key, "DRIVER");
  EXPECT_EQ(parts[0].value, "MySQL ODBC 5.1 Driver");
  EXPECT_EQ(parts[1].value, "lu~mio");
  EXPECT_EQ(parts[2].value, "p;w{x}");
  EXPECT_EQ(parts[3].value, "DSN=a;UID=b");
  // Key lookup ignores case, and an absent key gives an empty string rather than an error.
  EXPECT_EQ(ConnectionValue(parts, "option"), "3");
  EXPECT_EQ(ConnectionValue(parts, "SERVER"), "");
}

TEST(ConnectionStringTest, ChoosesTheEngineByProvider) {
  EXPECT_EQ(ProviderKindOf("Microsoft.Jet.OLEDB.4.0"), ProviderKind::kJet);
  EXPECT_EQ(ProviderKindOf("microsoft.jet.oledb.4.0"), ProviderKind::kJet);
  EXPECT_EQ(ProviderKindOf("MSDASQL"), ProviderKind::kOdbc);
  // A version suffix after the provider name still selects the engine, and an empty provider
  // counts as ODBC.
  EXPECT_EQ(ProviderKindOf("MSDASQL.1"), ProviderKind::kOdbc);
  EXPECT_EQ(ProviderKindOf(""), ProviderKind::kOdbc);
  EXPECT_EQ(ProviderKindOf("SQLNCLI.1"), ProviderKind::kSqlServer);
  EXPECT_EQ(ProviderKindOf("SQLOLEDB"), ProviderKind::kSqlServer);
  EXPECT_EQ(ProviderKindOf("OraOLEDB.Oracle.1"), ProviderKind::kOracle);
  EXPECT_EQ(ProviderKindOf("Irgendwas"), ProviderKind::kUnknown);
}

TEST(ConnectionStringTest, FindsTheJetFileAndHidesPasswords) {
  EXPECT_EQ(JetFileOf("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=C:\\Temp\\CompData.mdb"),
            "C:\\Temp\\CompData.mdb");
  // A bare file name comes back with its surrounding blanks trimmed.
  EXPECT_EQ(JetFileOf(" C:\\Daten\\basis.mdb "), "C:\\Daten\\basis.mdb");
  // The password pair goes together with its following separator; the other pairs keep their
  // spelling, braces and blanks.
  EXPECT_EQ(WithoutPasswords("DRIVER={x}; UID=u; PWD={a;b}; Option=3"),
            "DRIVER={x}; UID=u; Option=3");
  EXPECT_EQ(WithoutPasswords("Data Source=a.mdb;Jet OLEDB:Database Password=g;Mode=3"),
            "Data Source=a.mdb;Mode=3");
}

TEST(ConnectionStringTest, MasksEveryFormOfPasswordAndKeepsTheRest) {
  struct Case {
    const char* text;
    const char* masked;
  };
  for (const Case& c : {
           Case{"DRIVER={x}; UID=u; PWD={a;b}; Option=3", "DRIVER={x}; UID=u; PWD=***; Option=3"},
           Case{"Data Source=a.mdb;Jet OLEDB:Database Password=g;Mode=3",
                "Data Source=a.mdb;Jet OLEDB:Database Password=***;Mode=3"},
           Case{"Data Source=ORCL;User ID=scott;password=tiger",
                "Data Source=ORCL;User ID=scott;password=***"},
           Case{"SERVER=h; Pwd=\"a;b\"; UID=u", "SERVER=h; Pwd=***; UID=u"},
           Case{"UID=u; PWD=; Option=3", "UID=u; PWD=; Option=3"},
           Case{"Data Source=a.mdb", "Data Source=a.mdb"},
       }) {
    // Masking keeps each key as written (Pwd, password) and replaces the whole braced or quoted
    // value; an empty PWD= and a text with no password come back unchanged.
    EXPECT_EQ(PasswordsMasked(c.text), c.masked) << c.text;
  }
}

// In a driver's message the password field is masked where it stands, and only there: the
// letters of a short password elsewhere in the text stay as they are.
TEST(ConnectionStringTest, MasksThePasswordFieldsOfAFreeTextByTheirPlace) {
  struct Case {
    const char* text;
    const char* masked;
  };
  for (const Case& c : {
           // Blanks may stand around "=", and the masked value runs to its closing brace, quote or
           // separator; "password:" is no field, and XPWD, OldPassword and PWDs do not hold the
           // key as a word of its own.
           Case{"[unixODBC] packet error: DRIVER={x}; UID=u; PWD=p; Option=3 packet",
                "[unixODBC] packet error: DRIVER={x}; UID=u; PWD=***; Option=3 packet"},
           Case{"Verbindung (Pwd = {a;b}}c}) fehlgeschlagen",
                "Verbindung (Pwd = ***) fehlgeschlagen"},
           Case{"Data Source=a.mdb;Jet OLEDB:Database Password='g h';Mode=3",
                "Data Source=a.mdb;Jet OLEDB:Database Password=***;Mode=3"},
           Case{"Access denied (using password: YES)", "Access denied (using password: YES)"},
           Case{"XPWD=p; OldPassword=q; PWD=; PWDs=r", "XPWD=p; OldPassword=q; PWD=; PWDs=r"},
           Case{"PWD=p", "PWD=***"},
       }) {
    EXPECT_EQ(PasswordFieldsMasked(c.text), c.masked) << c.text;
  }
}

}  // namespace
}  // namespace platform::db
