#include "orvomaster/readings/reading_inserts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/testing/readings_basis.h"

namespace orvo {
namespace {

using platform::vb::Variant;
using Rows = std::vector<std::string>;

// A commit that the database refuses (here a deferred foreign key, checked only at the
// commit) loses only its own transaction: the rows of earlier commits count, the refused
// ones are rolled back, and no transaction stays open on the connection.
TEST(ReadingInsertsTest, ARefusedCommitCountsOnlyCommittedRowsAndLeavesNoTransaction) {
  ReadingsBasis b;
  ReadingsBasis::Readings(
      {"PRAGMA foreign_keys = ON", "CREATE TABLE meters (id INTEGER PRIMARY KEY)",
       "INSERT INTO meters VALUES (1)",
       "CREATE TABLE readings (id INTEGER REFERENCES meters (id) DEFERRABLE INITIALLY "
       "DEFERRED, tm INTEGER)"});
  {
    ReadingInserts inserts(ado_ZStaende, "INSERT INTO readings (id, tm) VALUES (?, ?)");
    for (int32_t tm = 1; tm <= 1000; ++tm) {
      ASSERT_EQ(inserts.Insert({Variant(int32_t{1}), Variant(tm)}),
                ReadingInserts::Outcome::kWritten);
    }
    EXPECT_EQ(inserts.Committed(), 1000);
    for (int32_t tm = 1001; tm <= 1003; ++tm) {
      ASSERT_EQ(inserts.Insert({Variant(int32_t{2}), Variant(tm)}),
                ReadingInserts::Outcome::kWritten);
    }
    LetzterFehler.clear();
    EXPECT_FALSE(inserts.Commit());
    EXPECT_NE(LetzterFehler.find("FOREIGN KEY"), std::string::npos) << LetzterFehler;
    EXPECT_EQ(inserts.Committed(), 1000);
  }
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT COUNT(*), MAX(tm) FROM readings"), Rows{"1000|1000"});
  EXPECT_NO_THROW(ado_ZStaende.BeginTrans());
  ado_ZStaende.RollbackTrans();
}

}  // namespace
}  // namespace orvo
