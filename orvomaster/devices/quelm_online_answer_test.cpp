#include "orvomaster/devices/quelm_online_answer.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "orvomaster/foundation/state.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using platform::vb::ErrorOf;

// A G9 answer of `count` fields: field 0 the start mark and node, the last the check and end
// mark, the fields given in `set`, every other one "0".
std::string G9Answer(const std::map<int, std::string>& set, int count = 36) {
  std::string answer = "y0012;";
  for (int i = 1; i < count - 1; ++i) {
    auto found = set.find(i);
    answer += (found == set.end() ? std::string("0") : found->second) + ";";
  }
  return answer + "123x";
}

class QuelmOnlineAnswerTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetFoundationState(); }
  QuelmMPTyp mp_;
  TolvTyp collector_;
};

TEST_F(QuelmOnlineAnswerTest, TakesEveryFieldWithItsOwnNumberReading) {
  // 15.01.2025 12:00 station time (winter): Tm = s + 315532800.
  const std::string answer = G9Answer({{2, "1421409600"},
                                       {3, "1500.7"},   // Val: "." is the decimal point
                                       {4, "1'234,5"},  // German: apostrophe and comma
                                       {5, "812,25"},
                                       {6, "790,5"},  // regional settings: a decimal comma
                                       {7, "1234,75"},
                                       {8, "431abc"},  // Val stops at the letters
                                       {13, "250"},
                                       {16, "1,5"},
                                       {17, "2,5"},
                                       {20, "-3,25"},
                                       {21, "65535"},
                                       {22, "200"},
                                       {29, "48"}});
  Quelm_MPAntwortZerlegen(answer, mp_);
  EXPECT_EQ(mp_.Tm, 1736942400);
  EXPECT_DOUBLE_EQ(mp_.PMaxWert, 1500.7);
  EXPECT_DOUBLE_EQ(mp_.PRestWert, 1234.5);
  EXPECT_DOUBLE_EQ(mp_.PTrendWert, 812.25);
  EXPECT_DOUBLE_EQ(mp_.PMomWert, 790.5);
  EXPECT_DOUBLE_EQ(mp_.WMomWert, 1234.75);
  EXPECT_DOUBLE_EQ(mp_.TRestWert, 431);
  EXPECT_DOUBLE_EQ(mp_.PAbgeschaltetWert, 250);
  EXPECT_DOUBLE_EQ(mp_.MPZusatz16, 1.5);
  EXPECT_DOUBLE_EQ(mp_.MPZusatz17, 2.5);
  EXPECT_DOUBLE_EQ(mp_.MPZusatz20, -3.25);
  EXPECT_EQ(mp_.AusgStatusAlle, 65535);
  EXPECT_EQ(mp_.EingStatusAlle, 200);
  EXPECT_EQ(mp_.EingStatusByte, 200);
  EXPECT_EQ(mp_.MPNummer, 48);

  // 01.07.2024 11:00 station time lies in summer time: an hour more.
  Quelm_MPAntwortZerlegen(G9Answer({{2, "1404298800"}}), mp_);
  EXPECT_EQ(mp_.Tm, 1404298800 + 315532800 + 3600);
}

TEST_F(QuelmOnlineAnswerTest, NineteenFieldsLeaveTheLaterOnesZero) {
  mp_.MPNummer = 7;
  Quelm_MPAntwortZerlegen(G9Answer({{2, "1421409600"}, {6, "1"}, {7, "2"}}, 19), mp_);
  EXPECT_EQ(mp_.MPNummer, 0);
  EXPECT_EQ(mp_.EingStatusAlle, 0);
  Quelm_MPWerteUmrechnen(mp_);
  EXPECT_EQ(mp_.MPNr, 0);
}

TEST_F(QuelmOnlineAnswerTest, AFaultEndsTheSplitQuietlyKeepingWhatWasSet) {
  mp_.WMomWert = 9;
  mp_.MPNummer = 9;
  // Field 6 is no number under the regional settings: PTrendWert is set, nothing after it.
  Quelm_MPAntwortZerlegen(G9Answer({{2, "1421409600"}, {5, "3,5"}, {6, "n/a"}, {29, "12"}}), mp_);
  EXPECT_DOUBLE_EQ(mp_.PTrendWert, 3.5);
  EXPECT_DOUBLE_EQ(mp_.WMomWert, 9);
  EXPECT_EQ(mp_.MPNummer, 9);
  EXPECT_FALSE(LetzterFehler.empty());

  // An input state above 255 does not fit the byte: the period number is not reached.
  LetzterFehler.clear();
  Quelm_MPAntwortZerlegen(G9Answer({{6, "1"}, {7, "1"}, {22, "256"}, {29, "12"}}), mp_);
  EXPECT_EQ(mp_.EingStatusAlle, 256);
  EXPECT_EQ(mp_.MPNummer, 9);
  EXPECT_FALSE(LetzterFehler.empty());

  const QuelmMPTyp before = mp_;
  Quelm_MPAntwortZerlegen("", mp_);
  EXPECT_EQ(mp_, before);
}

TEST_F(QuelmOnlineAnswerTest, WholeNumbersRoundHalfToEvenAndMidnightBelongsToTheDayBefore) {
  struct Case {
    double trend;
    int32_t expected;
  };
  for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{-2.5, -2}, Case{2.51, 3}}) {
    mp_.PTrendWert = c.trend;
    Quelm_MPWerteUmrechnen(mp_);
    EXPECT_EQ(mp_.P_Trend, c.expected) << c.trend;
    EXPECT_EQ(mp_.P_TrendLZ, c.expected) << c.trend;
  }
  mp_.Tm = 86400 * 20000;
  Quelm_MPWerteUmrechnen(mp_);
  EXPECT_EQ(mp_.TgNr, 19999);
  mp_.Tm = 86400 * 20000 + 1;
  Quelm_MPWerteUmrechnen(mp_);
  EXPECT_EQ(mp_.TgNr, 20000);

  mp_.PMaxWert = 1e10;
  EXPECT_EQ(ErrorOf([&] { Quelm_MPWerteUmrechnen(mp_); }), 6);
}

TEST_F(QuelmOnlineAnswerTest, LastPeriodPowerGoesThroughOneDecimalThenToTheEvenNeighbour) {
  // Python decimal: quantize(0.1, ROUND_HALF_UP), then quantize(1, ROUND_HALF_EVEN).
  struct Case {
    const char* field;
    int32_t expected;
  };
  for (const Case& c : {Case{"123,46", 124}, Case{"122,46", 122}, Case{"-123,46", -124},
                        Case{"122,44", 122}, Case{"1'000,5", 1000}, Case{"", 0}}) {
    EXPECT_FALSE(SetLastPeriodPower(G9Answer({{32, c.field}}), collector_, mp_));
    EXPECT_EQ(mp_.P_LastMP, c.expected) << c.field;
  }
}

TEST_F(QuelmOnlineAnswerTest, LastPeriodPowerScaledByTheRecordAfterTheMeasuringInput) {
  const std::string answer = G9Answer({{32, "300"}});
  collector_.BezugsEingNr = 3;
  // Input record 3 has an impulse but record 4 none: no division by zero, the value stays.
  collector_.Eing[3].impulse = 5;
  collector_.Eing[3].Faktor = 1;
  EXPECT_FALSE(SetLastPeriodPower(answer, collector_, mp_));
  EXPECT_EQ(mp_.P_LastMP, 300);

  collector_.Eing[4].Faktor = 2;
  collector_.Eing[4].impulse = 8;
  EXPECT_TRUE(SetLastPeriodPower(answer, collector_, mp_));
  EXPECT_EQ(mp_.P_LastMP, 75);

  // The last measuring input has no record after it: unscaled.
  collector_.BezugsEingNr = kMaxEingNr;
  EXPECT_FALSE(SetLastPeriodPower(answer, collector_, mp_));
  EXPECT_EQ(mp_.P_LastMP, 300);
}

TEST_F(QuelmOnlineAnswerTest, OldStationVersionDividesByInputTwo) {
  collector_.SlaveVersion = "V4.02/V1.01";
  collector_.KNOTENADR = "8853";
  EXPECT_FALSE(SetLastPeriodPower(G9Answer({{32, "123,46"}}), collector_, mp_));
  EXPECT_DOUBLE_EQ(collector_.Eing[2].impulse, 10);
  EXPECT_DOUBLE_EQ(collector_.Eing[2].Faktor, 1);
  EXPECT_EQ(mp_.P_LastMP, 12);  // 124 / 10, the fraction dropped
  mp_.P_LastMP = 0;
  EXPECT_FALSE(SetLastPeriodPower(G9Answer({{32, "-129"}}), collector_, mp_));
  EXPECT_EQ(mp_.P_LastMP, -12);

  // Another node of that version with no impulse on input 2: the division fails, unless the
  // scaling ran before, from which on faults are ignored.
  collector_.KNOTENADR = "0012";
  collector_.Eing[2] = TolvEing{};
  collector_.Eing[2].Faktor = 1;
  EXPECT_EQ(ErrorOf([&] { SetLastPeriodPower(G9Answer({{32, "50"}}), collector_, mp_); }), 11);
  collector_.BezugsEingNr = 0;
  collector_.Eing[1].Faktor = 1;
  collector_.Eing[1].impulse = 2;
  EXPECT_TRUE(SetLastPeriodPower(G9Answer({{32, "50"}}), collector_, mp_));
  EXPECT_EQ(mp_.P_LastMP, 25);
}

TEST_F(QuelmOnlineAnswerTest, StValuesKeepTwoDecimalsRoundingHalfAwayFromZero) {
  SetStValues(G9Answer({{33, "12,125"}, {34, "-0,005"}}), mp_);
  EXPECT_DOUBLE_EQ(mp_.St_b, 12.13);
  EXPECT_DOUBLE_EQ(mp_.St_r, -0.01);
}

}  // namespace
}  // namespace orvo
