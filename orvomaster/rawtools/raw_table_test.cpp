#include "orvomaster/rawtools/raw_table.h"

#include <gtest/gtest.h>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/sqlite_raw_data.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

// A raw-data database on SQLite with the raw table of collector S0815.
class RawTableTest : public SqliteRawDataTest {
 protected:
  void SetUp() override {
    SqliteRawDataTest::SetUp();
    testing::CreateRawTable("S0815", 4, false);
  }
};

TEST_F(RawTableTest, AnExistingTableIsQuotedAndAnythingElseRefused) {
  std::string quoted = "alt";
  EXPECT_TRUE(RohtabelleAufloesen(rohdaten, "S0815", quoted));
  EXPECT_EQ(quoted, "[S0815]");
  // Letters are compared without regard to case, as the engines name tables.
  EXPECT_TRUE(RohtabelleAufloesen(rohdaten, "s0815", quoted));

  for (const std::string name : {"S0816", "", "S0815; DROP TABLE S0815", "S08]15"}) {
    SCOPED_TRACE(name);
    quoted = "alt";
    EXPECT_FALSE(RohtabelleAufloesen(rohdaten, name, quoted));
    EXPECT_EQ(quoted, "");
    EXPECT_EQ(LetzterFehler, "Keine Rohdatentabelle : " + name);
  }
}

}  // namespace
}  // namespace orvo
