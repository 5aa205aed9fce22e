/*
 * Tests Quelm_Zeitsetzen against a simulated station running on a set clock. It covers the seconds
 * sent in summer and winter and the hold during the autumn switch. It also covers when B2 follows,
 * and the results passed through when the station is silent or the serial port is closed mid-read.
 */
#include "orvomaster/devices/quelm_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/port_closer.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Builds a VB date from its day and time parts, with seconds set to 0.
vb::VbDate At(int year, int month, int day, int hour, int minute) {
  return {vb::DateSerial(year, month, day).serial + vb::TimeSerial(hour, minute, 0).serial};
}

class QuelmClockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(peer_.connected()); }
  void TearDown() override {
    vb::ResetClock();
    ResetDevicesState();
    ResetFoundationState();
  }
  testing::QuelmStationPeer peer_;
};

TEST_F(QuelmClockTest, SendsStandardTimeSince1980AndHoldsOffDuringTheWinterSwitch) {
  struct Case {
    vb::VbDate now;
    int32_t result;
    long long sent;  // -1: nothing sent
  };
  // Station seconds from Python: calendar.timegm(<standard time>) - 315532800; the switch to
  // winter time on 25.10.2026 as zdump shows it for Europe/Berlin.
  const std::vector<Case> cases = {
      {At(2024, 7, 1, 12, 0), 0, 1404298800},   // summer: 11:00 standard time
      {At(2025, 1, 15, 12, 0), 0, 1421409600},  // winter: as the clock shows
      {At(2026, 10, 25, 5, 59), -4, -1},
      {At(2026, 10, 25, 6, 0), 0, 1477375200},
  };
  for (const Case& c : cases) {
    testing::SetRunningClock(c.now);
    // Counts the requests heard beforehand, so a refused case can show that nothing new was sent.
    const size_t heard_before = peer_.station().RequestsHeard().size();
    EXPECT_EQ(Quelm_Zeitsetzen(peer_.tcp(), peer_.comm(), peer_.collector(), false), c.result)
        << c.sent;
    const std::vector<std::string> heard = peer_.station().RequestsHeard();
    if (c.sent < 0) {
      EXPECT_EQ(heard.size(), heard_before);
      EXPECT_EQ(LetzterFehler, "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit");
    } else {
      ASSERT_EQ(heard.size(), heard_before + 1);
      // The request has no ";" between "05" and the seconds, e.g. "y0012051421409600;x" for
      // 15.01.2025 12:00.
      EXPECT_EQ(heard.back(), "y001205" + std::to_string(c.sent) + ";x");
      // ClockSet must equal the seconds sent, showing that the station read the number the way it
      // was sent.
      EXPECT_EQ(peer_.station().ClockSet(), c.sent);
      EXPECT_EQ(LetzterFehler, "");
    }
  }
}

TEST_F(QuelmClockTest, B2FollowsUnlessTheTypeIsKesk) {
  testing::SetRunningClock(At(2025, 1, 15, 12, 0));
  EXPECT_EQ(Quelm_Zeitsetzen(peer_.tcp(), peer_.comm(), peer_.collector(), true), 0);
  // The first call above sent 05 then B2. This type contains "KESK" in upper case, so the second
  // call sends only 05, three requests in all.
  peer_.collector().IERTyp = "KeskV3";
  EXPECT_EQ(Quelm_Zeitsetzen(peer_.tcp(), peer_.comm(), peer_.collector(), true), 0);
  const std::vector<std::string> heard = peer_.station().RequestsHeard();
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1], "y0012B2x");
  EXPECT_EQ(heard[2].substr(0, 7), "y001205");
}

TEST_F(QuelmClockTest, ASilentStationGivesTheExchangeResult) {
  testing::SetRunningClock(At(2025, 1, 15, 12, 0));
  // A single silence fault: the exchange gets no answer and its -2 is returned unchanged.
  peer_.station().faults().Push(peers::Fault::Of(peers::FaultKind::kSilence));
  peer_.collector().TmOutRead = 0.3;
  EXPECT_EQ(Quelm_Zeitsetzen(peer_.tcp(), peer_.comm(), peer_.collector(), false), -2);
}

TEST_F(QuelmClockTest, APortClosedUnderTheSerialReadFailsTheSetting) {
  testing::SetRunningClock(At(2024, 7, 1, 12, 0));
  TolvTyp& c = peer_.collector();
  c.VERBINDUNG = "V11";
  peer_.station().faults().Push(peers::Fault::Of(peers::FaultKind::kSilence));
  // Closes the serial port 150 ms into the wait. The read then fails with -3, one error counted,
  // and "FEHLER Port : " at the start of MsgRead.
  testing::PortCloser closer(peer_.comm(), std::chrono::milliseconds(150));
  EXPECT_EQ(Quelm_Zeitsetzen(peer_.tcp(), peer_.comm(), c, false), -3);
  EXPECT_EQ(c.AnzFehler, 1);
  EXPECT_EQ(c.MsgRead.rfind("FEHLER Port : ", 0), 0u) << c.MsgRead;
}

}  // namespace
}  // namespace orvo
