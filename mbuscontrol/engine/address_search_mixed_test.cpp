// The secondary search on lines whose slaves compare a selection in different ways: by digit,
// by whole byte and with the manufacturer as one word, and on meters whose own fields hold F
// digits or FFh, which no selection names alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <random>

#include "mbuscontrol/engine/testing/simulated_search.h"

namespace mbus {
namespace {

using testing::Heads;
using testing::LineMeter;
using testing::LineSearchResult;
using testing::Lost;
using testing::SearchLine;
using testing::Sorted;
using testing::kACW;
using testing::kBytes;
using testing::kDigits;
using testing::kEFE;
using testing::kELS;
using testing::kKAM;
using testing::kLGB;
using testing::kSEN;
using testing::kWord;

// Test telegrams of different lengths: two or more answers at once never make a valid frame.
const char* const kTelegrams[] = {
    "tecson",  "ACW_Itron-BM-plus-m", "LGB_G350",      "EFE_Engelmann-WaterStar",
    "abb_f95", "ELS_Elster-F96-Plus", "SEN_Pollustat", "EFE_Engelmann-Elster-SensoStar-2"};

// A byte without an F digit.
int32_t RandomByte(std::mt19937& random) {
  const auto high = static_cast<int32_t>(random() % 15);
  return high << 4 | static_cast<int32_t>(random() % 15);
}

// Two to four meters under one number, the first comparing by digit, the others by whole byte,
// of three random makers, versions and media without F digits, no two alike.
std::vector<LineMeter> RandomLine(unsigned seed) {
  const uint32_t makers[] = {kKAM, kELS, kEFE, kLGB, kSEN, kACW};
  std::mt19937 random(seed);
  const size_t count = 2 + random() % 3;
  std::vector<LineMeter> meters;
  while (meters.size() < count) {
    const size_t i = meters.size();
    LineMeter m{kTelegrams[i],
                static_cast<unsigned char>(i + 1),
                0x12345678,
                makers[random() % 3],
                RandomByte(random),
                RandomByte(random),
                i == 0 ? kDigits : kBytes};
    const bool twin = std::any_of(meters.begin(), meters.end(), [&](const LineMeter& o) {
      return o.manufacturer == m.manufacturer && o.version == m.version && o.medium == m.medium;
    });
    if (!twin) meters.push_back(m);
  }
  return meters;
}

// Meters of one number that compare by whole byte beside one that compares by digit: once that
// one has shown its digit wildcards, the digit walk alone never names the others. Each is
// listed, none is taken for a meter no selection hears alone.
TEST(MixedSearchLineTest, MetersComparingByByteBesideOneComparingByDigitAreAllListed) {
  std::vector<std::vector<LineMeter>> lines = {
      {{"tecson", 1, 0x12345678, kKAM, 0x05, 0x07, kBytes},
       {"ACW_Itron-BM-plus-m", 2, 0x12345678, kELS, 0x01, 0x07, kDigits}},
  };
  for (unsigned seed = 1; seed <= 24; ++seed) lines.push_back(RandomLine(seed));
  size_t most = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    const LineSearchResult r = SearchLine(lines[i], false);
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(Sorted(r.meters), Heads(lines[i]));
    EXPECT_TRUE(r.errors.empty()) << ::testing::PrintToString(r.errors);
    most = std::max(most, r.selections);
  }
  std::cout << "two to four meters under one number: at most " << most << " selections\n";
}

// Eight meters under two numbers, one comparing by digit and three by whole byte under each, some
// alike in their maker: all eight listed within the selections a walk of whole values below the
// two numbers costs.
TEST(MixedSearchLineTest, EightMetersUnderTwoNumbersAreAllListed) {
  const std::vector<LineMeter> meters = {
      {"tecson", 1, 0x12345678, kELS, 0x01, 0x07, kDigits},
      {"ACW_Itron-BM-plus-m", 2, 0x12345678, kKAM, 0x05, 0x07, kBytes},
      {"LGB_G350", 3, 0x12345678, kKAM, 0x05, 0x04, kBytes},
      {"EFE_Engelmann-WaterStar", 4, 0x12345678, kEFE, 0x01, 0x07, kBytes},
      {"abb_f95", 5, 0x12345671, kLGB, 0x40, 0x03, kDigits},
      {"ELS_Elster-F96-Plus", 6, 0x12345671, kLGB, 0x41, 0x03, kBytes},
      {"SEN_Pollustat", 7, 0x12345671, kSEN, 0x06, 0x0D, kBytes},
      {"EFE_Engelmann-Elster-SensoStar-2", 8, 0x12345671, kACW, 0x14, 0x07, kBytes},
  };
  const LineSearchResult r = SearchLine(meters, false);
  std::cout << "eight mixed meters under two numbers: " << r.selections << " selections\n";
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(Sorted(r.meters), Heads(meters));
  EXPECT_TRUE(r.errors.empty()) << ::testing::PrintToString(r.errors);
  EXPECT_LE(r.selections, 3000u);
}

// Slaves that take the manufacturer only as FFFFh or as their own word answer no selection that
// sets one of its bytes: below a collision the search walks version and medium with the
// manufacturer left at FFFFh. Meters that differ in number, version or medium are listed; two
// that differ only in their maker are each listed or named by an error line.
TEST(MixedSearchLineTest, MetersComparingTheManufacturerAsOneWordAreFoundOrNamed) {
  const std::vector<LineMeter> told = {
      {"tecson", 1, 0x12345671, kKAM, 0x01, 0x07, kWord},
      {"ACW_Itron-BM-plus-m", 2, 0x12345671, kKAM, 0x02, 0x07, kWord},
      {"LGB_G350", 3, 0x12345672, kELS, 0x01, 0x07, kWord},
      {"EFE_Engelmann-WaterStar", 4, 0x12345672, kELS, 0x01, 0x04, kWord},
      {"SEN_Pollustat", 7, 0x22345678, kSEN, 0x06, 0x0D, kWord},
  };
  const std::vector<LineMeter> makers = {
      {"abb_f95", 5, 0x12345673, kEFE, 0x01, 0x07, kWord},
      {"ELS_Elster-F96-Plus", 6, 0x12345673, kLGB, 0x01, 0x07, kWord},
  };
  std::vector<LineMeter> meters = told;
  meters.insert(meters.end(), makers.begin(), makers.end());
  const LineSearchResult r = SearchLine(meters, false);
  std::cout << "seven word-comparing meters under four numbers: " << r.selections
            << " selections\n";
  ASSERT_TRUE(r.ended);
  for (const std::string& head : Heads(told)) {
    EXPECT_EQ(std::count(r.meters.begin(), r.meters.end(), head), 1) << head;
  }
  EXPECT_TRUE(Lost(meters, r).empty()) << ::testing::PrintToString(Lost(meters, r));
  EXPECT_LE(r.selections, 4000u);
}

// Values no selection of the walk singles out: a version or medium FFh (a selection with FFh
// there hears every meter of the number and maker) and an F digit in the number beside a meter
// that shares the other digits. On either kind of line each meter is listed or named by an
// error line.
TEST(MixedSearchLineTest, MetersWithFFhOrAnFDigitInTheNumberAreListedOrNamed) {
  const struct {
    const char* was;
    std::vector<LineMeter> meters;
  } cases[] = {
      {"version FFh",
       {{"tecson", 1, 0x12345671, kEFE, 0x01, 0x07},
        {"LGB_G350", 2, 0x12345671, kEFE, 0xFF, 0x07}}},
      {"medium FFh",
       {{"tecson", 1, 0x12345671, kEFE, 0x01, 0x04},
        {"LGB_G350", 2, 0x12345671, kEFE, 0x01, 0xFF}}},
      {"number 1234567F",
       {{"tecson", 1, 0x12345678, kEFE, 0x01, 0x07},
        {"LGB_G350", 2, 0x1234567F, kEFE, 0x01, 0x07}}},
      {"number 1234567F of another maker",
       {{"tecson", 1, 0x12345678, kEFE, 0x01, 0x07},
        {"LGB_G350", 2, 0x1234567F, kLGB, 0x01, 0x07}}},
  };
  for (const auto& c : cases) {
    for (bool wholeBytes : {false, true}) {
      SCOPED_TRACE(std::string(c.was) + (wholeBytes ? ", whole-byte slaves" : ", digit slaves"));
      const LineSearchResult r = SearchLine(c.meters, wholeBytes);
      ASSERT_TRUE(r.ended);
      EXPECT_TRUE(Lost(c.meters, r).empty())
          << ::testing::PrintToString(r.meters) << ::testing::PrintToString(r.errors);
    }
  }
}

}  // namespace
}  // namespace mbus
