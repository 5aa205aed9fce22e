#include "orvomaster/devices/quelm_current_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

std::vector<long long> Counters(int n, long long first) {
  std::vector<long long> counters;
  for (int i = 0; i < n; ++i) counters.push_back(first + 10 * i);
  return counters;
}

class QuelmCurrentValuesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer_.connected()); }
  void TearDown() override {
    ResetDevicesState();
    ResetFoundationState();
  }
  int32_t Read() {
    return Quelm_AktuelleWerteLesen(peer_.tcp(), peer_.comm(), peer_.collector(), values_);
  }
  testing::QuelmStationPeer peer_;
  std::vector<int32_t> values_;
};

TEST_F(QuelmCurrentValuesTest, ReadsTimeAndCountersAndDerivesMomentaryValues) {
  // 01.07.2024 11:00 standard time (calendar.timegm less 315532800): local 12:00, summer.
  peer_.station().SetCounters(1404298800, Counters(16, 1000));
  TolvTyp& c = peer_.collector();
  c.AnzEing = 16;
  // Input 1 rises: PMom = diff / Faktor * impulse; input 2 has no Faktor; input 3 is reset.
  const double factors[][2] = {{2, 0.5}, {0, 1}, {1, 1}};
  for (int k = 1; k <= 3; ++k) {
    c.Eing[k].Faktor = factors[k - 1][0];
    c.Eing[k].impulse = factors[k - 1][1];
  }
  ASSERT_EQ(Read(), 0) << LetzterFehler;
  EXPECT_EQ(c.MsgSend, "y0012A0;0;15;;x");
  // The list is made 0 to the answer's field count (22: address, time, range, 16 counters,
  // status, check); what lies past the counters stays 0.
  ASSERT_EQ(values_.size(), 23u);
  EXPECT_EQ(values_[17], 0);
  EXPECT_EQ(values_[0], 1719835200);
  EXPECT_EQ(values_[1], 1000);
  EXPECT_EQ(values_[16], 1150);

  // Second read: input 1 rose by 100, input 2 by 50, input 3 fell.
  std::vector<long long> next = Counters(16, 1000);
  next[0] += 100;
  next[1] += 50;
  next[2] -= 500;
  peer_.station().SetCounters(1421409600, next);  // 15.01.2025 12:00, winter
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(values_[0], 1736942400);
  EXPECT_EQ(c.Eing[1].ZStandAlt, 1000);
  EXPECT_EQ(c.Eing[1].ZStandAkt, 1100);
  EXPECT_EQ(c.Eing[1].ImpDiff, 100);
  EXPECT_DOUBLE_EQ(c.Eing[1].PMom, 25);
  EXPECT_EQ(c.Eing[2].ImpDiff, 50);
  EXPECT_EQ(c.Eing[2].PMom, 0);
  EXPECT_EQ(c.Eing[3].ImpDiff, -500);
  EXPECT_EQ(c.Eing[3].PMom, 0);
}

TEST_F(QuelmCurrentValuesTest, AnAnswerForOtherInputsIsRefused) {
  // The station has 15 inputs of the 16 asked: its answer names 0 to 14.
  peer_.station().SetCounters(1404298800, Counters(15, 7));
  peer_.collector().AnzEing = 16;
  EXPECT_EQ(Read(), -4);
  EXPECT_NE(LetzterFehler.find("Quelm_AktuelleWerteLesen"), std::string::npos);
  EXPECT_EQ(values_, std::vector<int32_t>(17, 0));
  EXPECT_EQ(peer_.collector().Eing[1].ZStandAkt, 0);
}

TEST_F(QuelmCurrentValuesTest, CountTakenFromMemoryFileZeroAndInputsPastTheRecordSkipped) {
  peer_.station().SetCounters(1404298800, Counters(152, 1));
  peer_.collector().HS_Datei[0].HS_AnzEing = 152;
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(peer_.collector().AnzEing, 152);
  ASSERT_EQ(values_.size(), 159u);
  EXPECT_EQ(values_[152], 1511);
  EXPECT_EQ(peer_.collector().Eing[150].ZStandAkt, 1491);
}

TEST_F(QuelmCurrentValuesTest, ACounterThatDoesNotConvertKeepsTheInputsValues) {
  TolvTyp& c = peer_.collector();
  c.AnzEing = 3;
  c.Eing[2].Faktor = 1;
  c.Eing[2].impulse = 1;
  peer_.station().SetCounters(1404298800, {1000, 2000, 3000});
  ASSERT_EQ(Read(), 0);
  peer_.station().SetCounters(1404299700, {1010, 2020, 3030});
  ASSERT_EQ(Read(), 0);
  ASSERT_EQ(c.Eing[2].ImpDiff, 20);

  // Input 2 answers "x": it keeps counter, difference and momentary value; the others move on.
  peer_.station().SetAnswer("A0", {"1404300600", "0", "2", "1020", "x", "3060", "0"});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(values_[2], 2020);
  EXPECT_EQ(c.Eing[2].ZStandAlt, 2000);
  EXPECT_EQ(c.Eing[2].ZStandAkt, 2020);
  EXPECT_EQ(c.Eing[2].ImpDiff, 20);
  EXPECT_DOUBLE_EQ(c.Eing[2].PMom, 20);
  EXPECT_EQ(c.Eing[3].ZStandAkt, 3060);

  // The next good answer gives the rise since the last good counter.
  peer_.station().SetAnswer("A0", {"1404301500", "0", "2", "1030", "2050", "3090", "0"});
  ASSERT_EQ(Read(), 0);
  EXPECT_EQ(c.Eing[2].ImpDiff, 30);
  EXPECT_DOUBLE_EQ(c.Eing[2].PMom, 30);
}

TEST_F(QuelmCurrentValuesTest, NoLinkAndFailedExchange) {
  peer_.collector().AnzEing = 2;
  peer_.collector().TmOutRead = 0.3;
  EXPECT_EQ(Read(), -4);  // the station has no counters: silence
  peer_.collector().Status = "Close ";
  peer_.tcp().Close();
  EXPECT_EQ(Read(), -1);
}

}  // namespace
}  // namespace orvo
