/*
 * Tests ProgramOdbcTimeouts under several environment settings, the exact text WithMariaDbTimeouts
 * appends, its skipping of zero limits, and IsMariaDbDriverLibrary's match on the file name.
 */
#include "platform/db/odbc_timeouts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/db/connection_string.h"

namespace platform::db {
namespace {

TEST(OdbcTimeoutsTest, StatementsTakeTheSettingAndConnectingFifteenSeconds) {
  struct Case {
    const char* setting;
    unsigned command_seconds;
  };
  // "30s" and "zehn" are not whole numbers and fall back to 30, while "0" is taken as a real
  // setting meaning no limit.
  const Case cases[] = {
      {nullptr, 30}, {"", 30}, {"5", 5}, {"0", 0}, {"120", 120}, {"30s", 30}, {"zehn", 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "(unset)");
    // Each case sets or removes the variable before reading it, and the variable is removed again
    // after the loop so that later tests see it unset.
    if (c.setting) {
      ::setenv("ORVO_DB_COMMAND_TIMEOUT", c.setting, 1);
    } else {
      ::unsetenv("ORVO_DB_COMMAND_TIMEOUT");
    }
    OdbcTimeouts timeouts = ProgramOdbcTimeouts();
    EXPECT_EQ(timeouts.command_seconds, c.command_seconds);
    EXPECT_EQ(timeouts.connect_seconds, 15u);
  }
  ::unsetenv("ORVO_DB_COMMAND_TIMEOUT");
}

TEST(OdbcTimeoutsTest, MariaDbOptionsFollowTheProgramsText) {
  const std::string text =
      "DRIVER={MySQL ODBC 5.1 Driver}; DATABASE=d; SERVER=s; Port=3306; UID=u; PWD={p;w}; "
      "Option=3";
  std::string with = WithMariaDbTimeouts(text, {15, 30});
  EXPECT_EQ(with, text + "; CONN_TIMEOUT=15; READ_TIMEOUT=30; WRITE_TIMEOUT=30");
  // Parsing the result back shows the appended options leave the braced password and Option
  // intact.
  std::vector<ConnectionPart> parts = ParseConnectionString(with);
  EXPECT_EQ(ConnectionValue(parts, "PWD"), "p;w");
  EXPECT_EQ(ConnectionValue(parts, "Option"), "3");

  // A trailing "; " is reused rather than doubled, and an empty text gets no leading separator.
  EXPECT_EQ(WithMariaDbTimeouts("DSN=x; ", {2, 7}),
            "DSN=x; CONN_TIMEOUT=2; READ_TIMEOUT=7; WRITE_TIMEOUT=7");
  EXPECT_EQ(WithMariaDbTimeouts("", {2, 7}), "CONN_TIMEOUT=2; READ_TIMEOUT=7; WRITE_TIMEOUT=7");
}

TEST(OdbcTimeoutsTest, ZeroAddsNoLimit) {
  // The driver's own default for a missing option is to wait as long as it takes.
  EXPECT_EQ(WithMariaDbTimeouts("UID=u", {15, 0}), "UID=u; CONN_TIMEOUT=15");
  // With both limits at zero the text comes back unchanged.
  EXPECT_EQ(WithMariaDbTimeouts("UID=u", {0, 0}), "UID=u");
}

TEST(OdbcTimeoutsTest, RecognisesTheMariaDbDriverLibrary) {
  EXPECT_TRUE(IsMariaDbDriverLibrary("/usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so"));
  EXPECT_TRUE(IsMariaDbDriverLibrary("libmaodbc.so"));
  EXPECT_FALSE(IsMariaDbDriverLibrary("/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"));
  // The path contains "libmaodbc" only as a directory, so the file name decides and it fails.
  EXPECT_FALSE(IsMariaDbDriverLibrary("/opt/libmaodbc/libmyodbc8w.so"));
  EXPECT_FALSE(IsMariaDbDriverLibrary(""));
}

}  // namespace
}  // namespace platform::db
