#include "orvomaster/rawtools/quarter_hour_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/rawtools/testing/quarter_hour_rows.h"

namespace orvo {
namespace {

using testing::kTag;
using testing::Tag2024;

// Collector S0012 with six days of January 2024 (see QuarterHourRows) on the embedded engine.
class QuarterHourCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateRawTable("S0012", 2, false);
    testing::QuarterHourRows(rohdaten, "S0012", false);
  }
  MeterBasis basis_;
};

std::vector<std::pair<int32_t, int32_t>> Paare(const std::vector<TagesZaehlung>& tage) {
  std::vector<std::pair<int32_t, int32_t>> paare;
  for (const TagesZaehlung& t : tage) paare.emplace_back(t.tgNr, t.anzahl);
  return paare;
}

TEST(QuarterHourDayTest, RowsRoundToTheNearestQuarterHourBeforeTheirDayIsTaken) {
  const int32_t tag = Tag2024(2);
  EXPECT_EQ(TagNummerVonTm(tag - 451), tag / kTag - 1);  // 23:52:29
  EXPECT_EQ(TagNummerVonTm(tag - 450), tag / kTag);      // 23:52:30
  EXPECT_EQ(TagNummerVonTm(tag + 86399), tag / kTag + 1);
}

TEST(QuarterHourDayTest, TheRangeEndsAtTheStartOfYesterdayOrOfTheGivenDay) {
  int32_t von = 0;
  int32_t bis = 0;
  PruefBereich("2024", Tag2024(10) + 5000, von, bis);
  EXPECT_EQ(von, Tag2024(1));
  EXPECT_EQ(bis, Tag2024(9));
  bis = Tag2024(7) + 3600;
  PruefBereich("2024", Tag2024(10), von, bis);
  EXPECT_EQ(bis, Tag2024(7));
}

TEST_F(QuarterHourCheckTest, ListsTheDaysBelow96RowsAndTheDayWithoutRowsInDayOrder) {
  std::vector<TagesZaehlung> tage;
  RohdatenUmfang umfang;
  ASSERT_TRUE(
      UnvollstaendigeTage(rohdaten, "S0012", Tag2024(1), Tag2024(7), Tag2024(20), tage, umfang))
      << LetzterFehler;
  // 2.1.: 95 (its 00:00 row stamped 23:52:29 counts for 1.1.); 3.1.: 95; 4.1.: none, its
  // only row at 23:52:30 counts for 5.1., which has 96 and is not listed; 6.1. has 96.
  EXPECT_EQ(Paare(tage),
            (std::vector<std::pair<int32_t, int32_t>>{
                {Tag2024(2) / kTag, 95}, {Tag2024(3) / kTag, 95}, {Tag2024(4) / kTag, 0}}));
  // The whole file at a glance: 1.1. 00:00 to 6.1. 23:45, five days of rows less one.
  EXPECT_EQ(umfang.minTm, Tag2024(1));
  EXPECT_EQ(umfang.maxTm, Tag2024(6) + 95 * 900);
  EXPECT_EQ(umfang.anzahl, 5 * 96 - 1);
  EXPECT_EQ(umfang.Fehlend(), 6 * 96 - 1 - (5 * 96 - 1));
}

TEST_F(QuarterHourCheckTest, DaysWithoutRowsAreListedOnlyAfterTheFirstRowAndBeforeToday) {
  std::vector<TagesZaehlung> tage;
  RohdatenUmfang umfang;
  // From 1.12.2023: the days before the first row (1.1.2024) are no gaps; today (5.1.) and
  // the days after it are not over.
  ASSERT_TRUE(UnvollstaendigeTage(rohdaten, "S0012", Tag2024(1) - 31 * kTag, Tag2024(12),
                                  Tag2024(4) + 100, tage, umfang));
  EXPECT_EQ(Paare(tage), (std::vector<std::pair<int32_t, int32_t>>{{Tag2024(2) / kTag, 95},
                                                                   {Tag2024(3) / kTag, 95}}));
}

TEST(QuarterHourRangeEdgeTest, OnlyRowsOfTheRangeAndOfMemoryFile0AreCounted) {
  MeterBasis basis;
  testing::CreateRawTable("S0013", 2, false);
  testing::RangeEdgeRows(rohdaten, "S0013", false);
  std::vector<TagesZaehlung> tage;
  RohdatenUmfang umfang;
  ASSERT_TRUE(
      UnvollstaendigeTage(rohdaten, "S0013", Tag2024(2), Tag2024(4), Tag2024(20), tage, umfang))
      << LetzterFehler;
  // 2.1. without the 23:52:30 row before the range; 4.1. with the one row inside it.
  EXPECT_EQ(Paare(tage),
            (std::vector<std::pair<int32_t, int32_t>>{
                {Tag2024(2) / kTag, 95}, {Tag2024(3) / kTag, 95}, {Tag2024(4) / kTag, 1}}));
  // The extent takes every row of memory file 0, inside the range or not.
  EXPECT_EQ(umfang.minTm, Tag2024(1));
  EXPECT_EQ(umfang.maxTm, Tag2024(4) + 43200);
  EXPECT_EQ(umfang.anzahl, 1 + 1 + 95 + 96 + 1);
}

TEST_F(QuarterHourCheckTest, AMissingTableIsAFailureWithItsReason) {
  std::vector<TagesZaehlung> tage{{1, 1}};
  RohdatenUmfang umfang;
  EXPECT_FALSE(
      UnvollstaendigeTage(rohdaten, "S0099", Tag2024(1), Tag2024(7), Tag2024(20), tage, umfang));
  EXPECT_TRUE(tage.empty());
  EXPECT_EQ(LetzterFehler, "Keine Rohdatentabelle : S0099");
}

}  // namespace
}  // namespace orvo
