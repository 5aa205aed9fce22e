#include "platform/db/row_store.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::db {
namespace {

using vb::Variant;

// The rows as text: "v<first value>" for held rows, "#<id>" for rows known by id.
std::string Describe(const RowStore& store) {
  std::string out;
  for (int64_t p = 0; p < store.size(); ++p) {
    RowStore::Slot slot = store.At(p);
    out += slot.held ? "v" + std::to_string(store.Value(slot.row, 0).LongValue())
                     : "#" + std::to_string(slot.id);
    out += " ";
  }
  return out;
}

TEST(RowStoreTest, KeepsConsecutiveIdsAsRunsBesideHeldRows) {
  RowStore store;
  store.Reset(1);
  store.AppendValues({Variant(1)});
  store.AppendValues({Variant(2)});
  for (int64_t id = 100; id < 103; ++id) store.AppendId(id);
  store.AppendId(200);  // a gap starts a new run
  store.AppendValues({Variant(3)});
  EXPECT_EQ(Describe(store), "v1 v2 #100 #101 #102 #200 v3 ");
  store.Replace(1, {Variant(22)});
  store.Replace(3, {Variant(99)});  // a row known by id stays so
  EXPECT_EQ(Describe(store), "v1 v22 #100 #101 #102 #200 v3 ");
}

TEST(RowStoreTest, ErasingSplitsRunsAndKeepsTheOrder) {
  RowStore store;
  store.Reset(1);
  for (int64_t id = 1; id <= 5; ++id) store.AppendId(id);
  store.AppendValues({Variant(7)});
  store.Erase(2);  // the middle of the run
  EXPECT_EQ(Describe(store), "#1 #2 #4 #5 v7 ");
  store.Erase(0);  // the front of a run
  store.Erase(2);  // the end of a run
  EXPECT_EQ(Describe(store), "#2 #4 v7 ");
  store.Erase(2);
  store.Erase(0);
  store.Erase(0);
  EXPECT_EQ(store.size(), 0);
  store.AppendId(9);
  EXPECT_EQ(Describe(store), "#9 ");
}

// Held rows on both sides of a run share the columns: erasing one before the run must
// leave the rows after it reading their own values.
TEST(RowStoreTest, ErasingAHeldRowKeepsTheLaterHeldRowsInPlace) {
  RowStore store;
  store.Reset(2);
  store.AppendValues({Variant(1), Variant("eins")});
  store.AppendValues({Variant(2), Variant("zwei")});
  store.AppendId(50);
  store.AppendValues({Variant(3), Variant("drei")});
  store.AppendValues({Variant(4), Variant::Null()});
  store.Erase(0);
  EXPECT_EQ(Describe(store), "v2 #50 v3 v4 ");
  RowStore::Values row;
  store.RowValues(store.At(2).row, row);
  EXPECT_EQ(row, (RowStore::Values{Variant(3), Variant("drei")}));
  store.RowValues(store.At(3).row, row);
  EXPECT_EQ(row, (RowStore::Values{Variant(4), Variant::Null()}));
  store.Erase(1);
  store.Erase(0);
  EXPECT_EQ(Describe(store), "v3 v4 ");
  store.AppendValues({Variant(5), Variant("fünf")});
  EXPECT_EQ(store.Value(store.At(2).row, 1), Variant("fünf"));
}

TEST(RowStoreTest, AMillionAddedRowsAreOneRun) {
  RowStore store;
  store.Reset(3);
  for (int64_t id = 1; id <= 1000000; ++id) store.AppendId(id);
  EXPECT_EQ(store.size(), 1000000);
  EXPECT_EQ(store.At(999999).id, 1000000);
  EXPECT_EQ(store.At(0).id, 1);
}

}  // namespace
}  // namespace platform::db
