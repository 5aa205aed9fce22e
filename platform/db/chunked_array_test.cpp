#include "platform/db/chunked_array.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace platform::db {
namespace {

// Enough values to fill the growing chunks and reach into the large ones.
constexpr int32_t kCount = 1200000;

TEST(ChunkedArrayTest, KeepsEveryValueAcrossGrowingAndLargeChunks) {
  ChunkedArray<int32_t> values;
  for (int32_t i = 0; i < kCount; ++i) values.push_back(i);
  ASSERT_EQ(values.size(), static_cast<size_t>(kCount));
  int32_t wrong = 0;
  for (int32_t i = 0; i < kCount; ++i) wrong += values[i] != i;
  EXPECT_EQ(wrong, 0);

  values.erase(0);  // everything moves up by one, over every chunk border
  EXPECT_EQ(values.size(), static_cast<size_t>(kCount - 1));
  for (int32_t i = 0; i < kCount - 1; ++i) wrong += values[i] != i + 1;
  EXPECT_EQ(wrong, 0);
}

TEST(ChunkedArrayTest, ShrinksAndGrowsAgain) {
  ChunkedArray<double> values;
  values.resize(kCount, 1.5);
  values.resize(3, 0);
  EXPECT_EQ(values.size(), 3u);
  values.resize(kCount, 2.5);
  EXPECT_EQ(values[2], 1.5);
  EXPECT_EQ(values[3], 2.5);
  EXPECT_EQ(values[kCount - 1], 2.5);
  values.resize(0, 0);
  values.push_back(7);
  EXPECT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0], 7);
}

}  // namespace
}  // namespace platform::db
