/*
 * Checks QuoteConnectionValue against fixed cases and reads each quoted value back through
 * ParseConnectionString, then pins OdbcConnectionText to the program's exact text.
 */
#include "platform/db/odbc_connection_text.h"

#include <gtest/gtest.h>

#include "platform/db/connection_string.h"

namespace platform::db {
namespace {

TEST(OdbcConnectionTextTest, OnlyValuesWithSeparatorsOrBracesAreQuoted) {
  struct Case {
    const char* value;
    const char* quoted;
  };
  const Case cases[] = {
      {"geheim", "geheim"},
      {"", ""},
      {"a b=c,d'e\"f", "a b=c,d'e\"f"},  // nothing that ends a value in ODBC
      {"p;w", "{p;w}"},
      {"p{w", "{p{w}"},
      {"p}w", "{p}}w}"},
      {"p;w{x}", "{p;w{x}}}"},
      {"}}", "{}}}}}"},
  };
  // Each case is checked twice: the quoted form must match exactly, and a parser must recover the
  // original value from inside a longer text.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    std::string quoted = QuoteConnectionValue(c.value);
    EXPECT_EQ(quoted, c.quoted);
    // The quoted value reads back whole, also beside other parts.
    EXPECT_EQ(ConnectionValue(ParseConnectionString("UID=u; PWD=" + quoted + "; Option=3"), "PWD"),
              c.value);
  }
}

TEST(OdbcConnectionTextTest, TheProgramsTextIsUnchangedForOrdinaryValues) {
  // No field holds a separator or brace, so only the driver name carries braces.
  EXPECT_EQ(OdbcConnectionText({"MySQL ODBC 5.1 Driver", "rohdaten_2230", "127.0.0.1", "3306",
                                "quelmroot", "abc123"}),
            "DRIVER={MySQL ODBC 5.1 Driver}; DATABASE=rohdaten_2230; SERVER=127.0.0.1; "
            "Port=3306; UID=quelmroot; PWD=abc123; Option=3");
  // The password "a;b}" holds ";" and "}", so it is braced with its "}" doubled, while "Lu~mio"
  // and the other fields stay bare.
  EXPECT_EQ(
      OdbcConnectionText({"MySQL ODBC 5.2w Driver", "Lu~mio", "db.example", "3307", "u", "a;b}"}),
      "DRIVER={MySQL ODBC 5.2w Driver}; DATABASE=Lu~mio; SERVER=db.example; Port=3307; "
      "UID=u; PWD={a;b}}}; Option=3");
}

}  // namespace
}  // namespace platform::db
