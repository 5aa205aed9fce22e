/*
 * Runs the trigger commands against a simulated Quelm station over a live link. It covers B1's
 * frame and its failure once the TCP link is closed, and every mix of answered and silent B2/B5
 * with the summed result and outcome text. It also covers a serial port shut in the middle of the
 * B2 read. Each test gets a fresh peer and a 0.3 s read timeout, and shared state is reset after
 * it.
 */
#include "orvomaster/devices/quelm_triggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/port_closer.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;

class QuelmTriggersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.connected());
    // A TmOutRead of 0.3 keeps the waits of the silent cases short.
    peer_.collector().TmOutRead = 0.3;
  }
  void TearDown() override {
    // Both resets clear shared state such as LetzterFehler, so no test sees what the one before it
    // left.
    ResetDevicesState();
    ResetFoundationState();
  }
  testing::QuelmStationPeer peer_;
};

TEST_F(QuelmTriggersTest, B1IsSentWithoutWaitingAndFailsWithoutLink) {
  EXPECT_EQ(Quelm_B1Senden(peer_.tcp(), peer_.comm(), peer_.collector()), 0);
  EXPECT_EQ(peer_.collector().MsgSend, "y0012B1x");
  peer_.tcp().Close();
  EXPECT_EQ(Quelm_B1Senden(peer_.tcp(), peer_.comm(), peer_.collector()), -1);
}

TEST_F(QuelmTriggersTest, B2AndB5AddUpTheirOutcomes) {
  struct Case {
    std::vector<Fault> faults;  // for B2, then B5
    int32_t result;
    std::string text;
  };
  const Fault ok;
  const Fault silent = Fault::Of(FaultKind::kSilence);
  const std::vector<Case> cases = {
      {{ok, ok}, 11, "Init Öffnungszeit ok \r\n\r\nInit Optimierung ok \r\n\r\n"},
      {{silent, ok}, 10, "FEHLER Init Öffnungszeit \r\n\r\nInit Optimierung ok \r\n\r\n"},
      {{ok, silent}, 1, "Init Öffnungszeit ok \r\n\r\nFEHLER Init Optimierung \r\n\r\n"},
      {{silent, silent}, 0, "FEHLER Init Öffnungszeit \r\n\r\nFEHLER Init Optimierung \r\n\r\n"},
  };
  for (const Case& c : cases) {
    // Faults are queued in order, one per exchange: the first meets B2 and the second B5, and a
    // default Fault leaves its exchange answered.
    for (const Fault& fault : c.faults) peer_.station().faults().Push(fault);
    EXPECT_EQ(Quelm_InitOeffnungszeitUndOptimierung(peer_.tcp(), peer_.comm(), peer_.collector()),
              c.result);
    EXPECT_EQ(LetzterFehler, c.text);
  }
  const std::vector<std::string> heard = peer_.station().RequestsHeard();
  // Four cases of two requests each give 8 heard requests; the first pair shows node 0012 framed
  // as y…x with B2 before B5.
  ASSERT_EQ(heard.size(), 8u);
  EXPECT_EQ(heard[0], "y0012B2x");
  EXPECT_EQ(heard[1], "y0012B5x");
}

TEST_F(QuelmTriggersTest, APortClosedUnderTheB2ReadFailsIt) {
  // With V11 the exchange runs over the serial port, which the closer shuts 150 ms into the silent
  // B2 read. B5 then fails as well, and AnzFehler ends at 1.
  peer_.collector().VERBINDUNG = "V11";
  peer_.station().faults().Push(Fault::Of(FaultKind::kSilence));
  testing::PortCloser closer(peer_.comm(), std::chrono::milliseconds(150));
  EXPECT_EQ(Quelm_InitOeffnungszeitUndOptimierung(peer_.tcp(), peer_.comm(), peer_.collector()), 0);
  EXPECT_EQ(LetzterFehler, "FEHLER Init Öffnungszeit \r\n\r\nFEHLER Init Optimierung \r\n\r\n");
  EXPECT_EQ(peer_.collector().AnzFehler, 1);
}

}  // namespace
}  // namespace orvo
