/*
 * Drives Quelm_SendeBefehl against a station peer whose faults can be queued to play once (Push)
 * or kept for every attempt (SetAlways). The fixture sends G8 to node 0012 and checks the result,
 * the attempt and failure counters, the kept answer and Status for each link kind. The node 4651
 * test builds its own peer and resets the shared state itself.
 */
#include "orvomaster/devices/quelm_send.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using peers::Fault;
using peers::FaultKind;

// Builds an error-word fault carrying the given word, used here for both "FEHLER" and a lower-case
// "timeout".
Fault WithWord(const std::string& word) {
  Fault fault = Fault::Of(FaultKind::kErrorWord);
  fault.word = word;
  return fault;
}

// Station 0012 answers G8 with "V1;2".
class QuelmSendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.connected());
    peer_.station().SetAnswer("G8", {"V1", "2"});
  }
  void TearDown() override {
    ResetDevicesState();
    ResetFoundationState();
  }

  int32_t Send(int16_t& link_kind, int32_t attempts, bool send_only = false) {
    return Quelm_SendeBefehl(peer_.tcp(), peer_.comm(), link_kind, "y0012G8;1;0;x", "y", "x",
                             peer_.collector(), answer_, send_only, attempts);
  }

  testing::QuelmStationPeer peer_;
  std::string answer_;
};

TEST_F(QuelmSendTest, LinkKindFollowsTheConnectionTypeOnBothLinks) {
  struct Case {
    std::string verbindung;
    int16_t chosen;
  };
  // A serial connection text goes over the serial line, whose answer starts with the node
  // padded to four digits ("12  " is "0012").
  peer_.collector().KNOTENADR = "12  ";
  // AnzSend is not reset between these cases, so three single-attempt sends add up to the 3
  // checked below.
  for (const Case& c : std::vector<Case>{{"V11", 0}, {"LOGEM", 0}, {"TCP/IP", 1}}) {
    peer_.collector().VERBINDUNG = c.verbindung;
    int16_t link_kind = -1;
    EXPECT_EQ(Send(link_kind, 3), 0) << c.verbindung;
    EXPECT_EQ(link_kind, c.chosen) << c.verbindung;
    EXPECT_EQ(answer_, peer_.Answer({"V1", "2"})) << c.verbindung;
    EXPECT_EQ(peer_.collector().MsgRead, answer_);
  }
  EXPECT_EQ(peer_.collector().MsgSend, "y0012G8;1;0;x");
  EXPECT_EQ(peer_.collector().AnzSend, 3);
}

TEST_F(QuelmSendTest, RepeatsOnFailuresUpToTheAttempts) {
  struct Case {
    const char* name;
    int16_t link_kind;
    std::vector<Fault> faults;
    int32_t attempts;
    int32_t result;
    int32_t sent;
    int32_t errors;
    std::string msg_read;  // "" keeps the earlier answer "before"
  };
  const std::string good = peer_.Answer({"V1", "2"});
  const std::string fehler = peer_.Answer({"FEHLER"});
  const std::vector<Case> cases = {
      {"silent station over TCP", 1, {Fault::Of(FaultKind::kSilence)}, 3, -2, 3, 0, ""},
      {"one silence, then an answer", 1, {Fault::Of(FaultKind::kSilence), {}}, 3, 0, 2, 0, good},
      {"FEHLER three times", 1, {WithWord("FEHLER")}, 3, -3, 3, 3, fehler},
      {"lower-case timeout", 1, {WithWord("timeout"), {}}, 3, 0, 2, 1, good},
      {"attempts 0 make one", 1, {Fault::Of(FaultKind::kSilence)}, 0, -2, 1, 0, ""},
      {"bad check on the serial line",
       0,
       {Fault::Of(FaultKind::kBadChecksum)},
       1,
       -3,
       1,
       1,
       "FEHLER CRC : " + peer_.Answer({"V1", "2"}).substr(0, 10)},
  };
  for (const Case& c : cases) {
    for (const Fault& fault : c.faults) peer_.station().faults().Push(fault);
    // A single fault is kept for every attempt. A list plays each entry once, and an empty Fault
    // means a normal answer.
    if (c.faults.size() == 1) peer_.station().faults().SetAlways(c.faults[0]);
    peer_.collector().AnzSend = 0;
    peer_.collector().AnzFehler = 0;
    // MsgRead starts as "before" so a case with no delivered answer can be told apart, and the 0.3
    // s time-out bounds each silent attempt.
    peer_.collector().MsgRead = "before";
    peer_.collector().TmOutRead = 0.3;
    int16_t link_kind = c.link_kind;
    EXPECT_EQ(Send(link_kind, c.attempts), c.result) << c.name;
    EXPECT_EQ(peer_.collector().AnzSend, c.sent) << c.name;
    EXPECT_EQ(peer_.collector().AnzFehler, c.errors) << c.name;
    const std::string msg_read = peer_.collector().MsgRead;
    if (c.msg_read.empty()) {
      EXPECT_EQ(msg_read, "before") << c.name;
    } else {
      EXPECT_EQ(msg_read.substr(0, c.msg_read.size()), c.msg_read) << c.name;
    }
    // Failures on a link that stays connected never touch Status, which stays at its padded "Ok
    // ".
    EXPECT_EQ(peer_.collector().Status.str(), "Ok    ") << c.name;
    // Clears the kept fault before the next case.
    peer_.station().faults().SetAlways({});
  }
}

TEST_F(QuelmSendTest, ALostConnectionEndsTheRepeatsAndMarksTheLink) {
  // A drop fails the exchange with the socket no longer connected, so only the first of three
  // attempts is heard.
  peer_.station().faults().Push(Fault::Of(FaultKind::kDrop));
  int16_t tcp = 1;
  EXPECT_EQ(Send(tcp, 3), -2);
  EXPECT_EQ(peer_.collector().Status.str(), "Fehler");
  EXPECT_EQ(peer_.collector().AnzSend, 1);
  EXPECT_EQ(peer_.station().RequestsHeard().size(), 1u);
}

TEST_F(QuelmSendTest, SendOnlyOnTheSerialLineKeepsTheEarlierAnswer) {
  peer_.collector().MsgRead = "before";
  int16_t serial = 0;
  // A serial send-only call returns 0 at once, with the answer empty, MsgRead untouched and one
  // attempt counted.
  EXPECT_EQ(Send(serial, 3, true), 0);
  EXPECT_EQ(answer_, "");
  EXPECT_EQ(peer_.collector().MsgRead, "before");
  EXPECT_EQ(peer_.collector().AnzSend, 1);
}

TEST(QuelmSendNode4651, ReadsWithFiveSecondsAndKeepsThem) {
  testing::QuelmStationPeer peer("4651", 50ms);
  ASSERT_TRUE(peer.connected());
  peer.station().SetAnswer("G8", {"1"});
  peer.collector().TmOutRead = 1.0;
  int16_t link_kind = -1;
  std::string answer;
  EXPECT_EQ(Quelm_SendeBefehl(peer.tcp(), peer.comm(), link_kind, "y4651G8;1;0;x", "y", "x",
                              peer.collector(), answer, false, 3),
            0);
  // The 5 s read time-out is written into the collector and stays there after the call.
  EXPECT_EQ(peer.collector().TmOutRead, 5.0);
  // This test has no fixture, so it resets the shared state itself.
  ResetDevicesState();
  ResetFoundationState();
}

}  // namespace
}  // namespace orvo
