#include "orvomaster/acquisition/raw_row_blocks.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

namespace db = platform::db;

// A raw-data file written through one connection and watched through a second one, which
// sees only committed rows.
class RawRowBlocksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    writer_ = folder_.Open("Rohdaten.mdb");
    writer_.Execute("CREATE TABLE T (N INTEGER)");
    watcher_.SetConnectionString("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" +
                                 (folder_ / "DB005/Rohdaten.mdb"));
    watcher_.Open();
  }
  void Write(RawRowBlocks& blocks, int n) {
    blocks.BeforeRow();
    writer_.Execute("INSERT INTO T VALUES (" + std::to_string(n) + ")");
    blocks.RowWritten();
  }
  std::string Seen() { return RawRows(watcher_, "SELECT COUNT(*) FROM T").at(0); }

  JetConnectionFolder folder_;
  db::Connection writer_;
  db::Connection watcher_;
};

TEST_F(RawRowBlocksTest, ABlockIsCommittedWhenFullOrOldOrEnded) {
  {
    RawRowBlocks blocks(writer_, 3, std::chrono::hours(1));
    EXPECT_FALSE(blocks.Due());
    Write(blocks, 1);
    Write(blocks, 2);
    EXPECT_FALSE(blocks.Due());
    EXPECT_EQ(Seen(), "0");
    Write(blocks, 3);
    EXPECT_TRUE(blocks.Due());
    EXPECT_TRUE(blocks.Commit());
    EXPECT_EQ(Seen(), "3");
    EXPECT_FALSE(blocks.Due());
    Write(blocks, 4);
    EXPECT_EQ(Seen(), "3");
  }  // a block still open is committed on the way out
  EXPECT_EQ(Seen(), "4");

  RawRowBlocks old(writer_, 100, std::chrono::milliseconds(0));
  Write(old, 5);
  EXPECT_TRUE(old.Due());
  EXPECT_TRUE(old.Commit());
  EXPECT_TRUE(old.Commit());  // nothing open: nothing to do
  EXPECT_EQ(Seen(), "5");
}

// Inside a transaction of the caller's the rows stay the caller's to commit or roll back.
TEST_F(RawRowBlocksTest, ACallersTransactionIsLeftToTheCaller) {
  writer_.BeginTrans();
  {
    RawRowBlocks blocks(writer_, 1, std::chrono::hours(1));
    Write(blocks, 1);
    EXPECT_FALSE(blocks.Due());
    EXPECT_TRUE(blocks.Commit());
  }
  EXPECT_EQ(Seen(), "0");
  writer_.RollbackTrans();
  EXPECT_EQ(RawRows(writer_, "SELECT COUNT(*) FROM T").at(0), "0");
}

// An open block counts in RohdatenBloeckeOffen until it is committed, fails its commit or
// ends; rows written one by one in a caller's transaction open no block of their own.
TEST_F(RawRowBlocksTest, AnOpenBlockCountsUntilItEnds) {
  {
    RawRowBlocks first(writer_, 100, std::chrono::hours(1));
    EXPECT_EQ(RohdatenBloeckeOffen, 0);
    Write(first, 1);
    EXPECT_EQ(RohdatenBloeckeOffen, 1);
    Write(first, 2);
    EXPECT_EQ(RohdatenBloeckeOffen, 1);
    EXPECT_TRUE(first.Commit());
    EXPECT_EQ(RohdatenBloeckeOffen, 0);
    Write(first, 3);
    EXPECT_EQ(RohdatenBloeckeOffen, 1);
    {
      RawRowBlocks nested(writer_, 100, std::chrono::hours(1));
      Write(nested, 4);  // the engine holds one transaction per connection
      EXPECT_EQ(RohdatenBloeckeOffen, 1);
    }
    EXPECT_EQ(RohdatenBloeckeOffen, 1);
  }
  EXPECT_EQ(RohdatenBloeckeOffen, 0);
  EXPECT_EQ(Seen(), "4");

  RawRowBlocks failing(writer_, 100, std::chrono::hours(1));
  Write(failing, 5);
  writer_.Close();
  EXPECT_FALSE(failing.Commit());
  EXPECT_EQ(RohdatenBloeckeOffen, 0);
}

}  // namespace
}  // namespace orvo
