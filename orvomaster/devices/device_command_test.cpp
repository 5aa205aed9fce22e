/*
 * Exercises Brask_SendBefehlTCP against one simulated station that is reachable two ways: a
 * pseudo-terminal serial line and a loopback TCP server. Both are fed by the same V2Station, so
 * either link gets the same answers and queued faults. Each test sends the fixed command through
 * Send and picks the link by the link-kind argument. It then checks the returned code, the answer,
 * the collector's counters and message fields, LetzterFehler and the log lines caught by the table
 * writer.
 */
#include "orvomaster/devices/device_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/testing/port_closer.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using peers::Fault;
using peers::FaultKind;
using platform::net::Winsock;

// Builds a fault whose reply carries `word` in place of the data; the answer then begins with the
// node and that word, e.g. "y0042;fehler;".
Fault WithWord(const std::string& word) {
  Fault fault = Fault::Of(FaultKind::kErrorWord);
  fault.word = word;
  return fault;
}

// One Kesk module at node 0042 behind both links: a pseudo-terminal and a loopback port.
// Command 01 answers "45;67". Log lines are caught through the table writer of Mandant 1450.
class DeviceCommandTest : public ::testing::Test {
 protected:
  // The station and its answer exist before the serial line and the TCP server are bound to it,
  // and the port is opened before any send. If the loopback connect fails, ASSERT_TRUE ends SetUp
  // and so the test. TmOutRead 1 is the second count that reappears in the TCP time-out text
  // checked later.
  void SetUp() override {
    station_ = std::make_shared<peers::V2Station>(peers::V2StationConfig{.address = "0042"});
    station_->SetAnswer("01", {"45", "67"});
    line_ = std::make_unique<testing::PeerSerialLine>(station_);
    line_->port().SetPortOpen(true);
    const int port = server_.ServeOnTcp(station_);
    server_.Start();
    ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port));
    collector_.KNOTENADR = "42  ";
    collector_.TmOutRead = 1;
    collector_.TmOutSend = 2;
    MandantNr = "1450";
    SetLogTabellenSchreiber([this](std::string_view text) {
      log_.emplace_back(text);
      return true;
    });
  }
  // The log writer captures this fixture, so it is cleared first, before the members it writes
  // into go. The shared device and foundation state is reset last, after the links are closed.
  void TearDown() override {
    SetLogTabellenSchreiber(nullptr);
    tcp_.Close();
    server_.Stop();
    line_.reset();
    ResetDevicesState();
    ResetFoundationState();
  }

  // link_kind goes by reference because the call can write the chosen kind back, as the first test
  // checks.
  int32_t Send(int16_t& link_kind, bool send_only = false) {
    return Brask_SendBefehlTCP(tcp_, line_->port(), link_kind, "y004201x", "y", "x", collector_,
                               answer_, send_only, 0, true);
  }

  std::shared_ptr<peers::V2Station> station_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  peers::PeerServer server_;
  Winsock tcp_;
  TolvTyp collector_;
  std::string answer_;
  std::vector<std::string> log_;
};

// -1 asks for the kind to be chosen from VERBINDUNG: "V11" and "Modem" give the serial line, and
// lower-case "tcp/ip" gives TCP. After three sends, AnzSend is 3 and MsgSend holds the command.
TEST_F(DeviceCommandTest, LinkKindIsChosenFromTheConnectionTypeAndWrittenBack) {
  struct Case {
    std::string verbindung;
    int16_t chosen;
  };
  for (const Case& c : std::vector<Case>{{"V11", 0}, {"Modem", 0}, {"tcp/ip", 1}}) {
    collector_.VERBINDUNG = c.verbindung;
    int16_t link_kind = -1;
    EXPECT_EQ(Send(link_kind), 0) << c.verbindung << " " << LetzterFehler;
    EXPECT_EQ(link_kind, c.chosen) << c.verbindung;
    EXPECT_EQ(answer_, "y0042;45;67;077x") << c.verbindung;
    EXPECT_EQ(collector_.MsgRead, answer_);
  }
  EXPECT_EQ(collector_.MsgSend, "y004201x");
  EXPECT_EQ(collector_.AnzSend, 3);
  EXPECT_EQ(collector_.AnzFehler, 0);
}

// Each case queues one fault for the next exchange. A fault word gives -3 on both links. A bad
// checksum or silence gives -3 on the serial line, with the error kind before the answer, but -2
// over TCP with an empty answer and no error counted.
TEST_F(DeviceCommandTest, FaultsOfTheDeviceOnBothLinks) {
  struct Case {
    int16_t link_kind;
    Fault fault;
    int32_t result;
    std::string answer_start;  // what answer and MsgRead begin with
    int32_t errors;
  };
  const std::vector<Case> cases = {
      {0, WithWord("fehler"), -3, "y0042;fehler;", 1},
      {1, WithWord("Timeout"), -3, "y0042;Timeout;", 1},
      {0, Fault::Of(FaultKind::kBadChecksum), -3, "FEHLER CRC : y0042;45;67;078x", 1},
      {1, Fault::Of(FaultKind::kBadChecksum), -2, "", 0},
      {0, Fault::Of(FaultKind::kSilence), -3, "FEHLER Timeout : ", 1},
      {1, Fault::Of(FaultKind::kSilence), -2, "", 0},
  };
  for (const Case& c : cases) {
    station_->faults().Push(c.fault);
    collector_.AnzFehler = 0;
    LetzterFehler.clear();
    int16_t link_kind = c.link_kind;
    const std::string label = std::to_string(c.link_kind) + " " + c.answer_start;
    EXPECT_EQ(Send(link_kind), c.result) << label;
    EXPECT_EQ(answer_.rfind(c.answer_start, 0), 0u) << label << ": " << answer_;
    EXPECT_EQ(collector_.MsgRead, c.link_kind == 1 && c.result == -2 ? "" : answer_) << label;
    EXPECT_EQ(collector_.AnzFehler, c.errors) << label;
    if (c.result == -2) {
      EXPECT_EQ(LetzterFehler.rfind("Fehler Brask_SendBefehlTCP  rc=", 0), 0u) << LetzterFehler;
    }
  }
  // The silent TCP exchange keeps its own text at the end.
  EXPECT_EQ(LetzterFehler, "Fehler Brask_SendBefehlTCP  rc=-3 ErrorCode  = TimeOut nach 1 sec.");
}

// The 0.5 s limit bounds the whole read while the station trickles its answer with 20 ms pauses.
// It is unset right after the send, and the 5 s bound shows that this limit cut the read off.
TEST_F(DeviceCommandTest, ASerialAnswerWithoutEndIsCutOffByTheOverallLimit) {
  setenv("ORVO_LINK_READ_LIMIT", "0.5", 1);
  Fault trickle = Fault::Of(FaultKind::kTrickle);
  trickle.pause = 20ms;
  station_->faults().Push(trickle);
  int16_t serial = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Send(serial), -3);
  unsetenv("ORVO_LINK_READ_LIMIT");
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(answer_.rfind("FEHLER Timeout : y0042;45;67;0770", 0), 0u) << answer_;
}

// With IERTyp "KeskV5", the bad checksum that fails over TCP above gives result 0 and the answer
// taken as received.
TEST_F(DeviceCommandTest, AKeskV5AnswerFailingItsCheckOverTcpIsTakenWhole) {
  collector_.IERTyp = "KeskV5";
  station_->faults().Push(Fault::Of(FaultKind::kBadChecksum));
  int16_t link_kind = 1;
  EXPECT_EQ(Send(link_kind), 0);
  EXPECT_EQ(answer_, "y0042;45;67;078x");
  EXPECT_EQ(collector_.MsgRead, answer_);
}

// LogSchalter[1] = -1 makes an exchange write one Send and one Read line.
TEST_F(DeviceCommandTest, SendOnlyAndLogLines) {
  LogSchalter[1] = -1;
  int16_t serial = 0;
  ASSERT_EQ(Send(serial), 0);
  ASSERT_EQ(log_.size(), 2u);
  EXPECT_EQ(log_[0], "Send : y004201x");
  EXPECT_EQ(log_[1], "Read : y0042;45;67;077x");

  // Send only on the serial line: nothing read, MsgRead kept, nothing logged.
  log_.clear();
  EXPECT_EQ(Send(serial, true), 0);
  EXPECT_EQ(answer_, "");
  EXPECT_EQ(collector_.MsgRead, "y0042;45;67;077x");
  EXPECT_TRUE(log_.empty());

  // Send only over TCP: MsgRead emptied and the lines written.
  int16_t tcp = 1;
  EXPECT_EQ(Send(tcp, true), 0);
  EXPECT_EQ(collector_.MsgRead, "");
  EXPECT_EQ(log_.size(), 2u);
}

// The first send leaves a good answer in MsgRead. With V2SendeStatus "Send", the next serial send
// fails with -2 and rc=-1, and that answer stays.
TEST_F(DeviceCommandTest, AFailedSerialSendKeepsTheEarlierAnswer) {
  int16_t serial = 0;
  ASSERT_EQ(Send(serial), 0);
  V2SendeStatus = "Send";
  EXPECT_EQ(Send(serial), -2);
  EXPECT_EQ(collector_.MsgRead, "y0042;45;67;077x");
  EXPECT_EQ(LetzterFehler.rfind("Fehler Brask_SendBefehlTCP  rc=-1 ErrorCode  = ", 0), 0u);
}

// The station stays silent while PortCloser closes the port after 150 ms, during the read. The
// result is -3 with one error, as on a time-out, but the answer names the port.
TEST_F(DeviceCommandTest, APortClosedUnderTheSerialReadFailsAsATimeOutDoes) {
  station_->faults().Push(Fault::Of(FaultKind::kSilence));
  int16_t serial = 0;
  testing::PortCloser closer(line_->port(), std::chrono::milliseconds(150));
  EXPECT_EQ(Send(serial), -3);
  EXPECT_EQ(collector_.AnzFehler, 1);
  EXPECT_EQ(answer_.rfind("FEHLER Port : ", 0), 0u) << answer_;
  EXPECT_EQ(collector_.MsgRead, answer_);
}

}  // namespace
}  // namespace orvo
