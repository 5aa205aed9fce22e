#include "orvomaster/devices/v2_serial_link.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/answer_gatherer.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/testing/stepping_clock.h"
#include "orvomaster/foundation/state.h"
#include "platform/serial/testing/recording_serial_port.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using platform::serial::testing::RecordingSerialPort;
using Event = RecordingSerialPort::Event;

// An open recording port; at 1200 baud a byte takes 8.3 ms to leave.
class V2SerialLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port_.SetSettings("1200,N,8,1");
    port_.SetPortOpen(true);
  }
  void TearDown() override {
    ResetDevicesState();
    ResetFoundationState();
  }

  // The recorded events of one kind ("RTS" or "Output").
  std::vector<Event> Events(const std::string& what) const {
    std::vector<Event> found;
    for (const Event& e : port_.events()) {
      if (e.what == what) found.push_back(e);
    }
    return found;
  }

  RecordingSerialPort port_;
};

std::chrono::duration<double> Bytes(size_t count) { return count * 10 / 1200.0 * 1s; }

TEST_F(V2SerialLinkTest, RaisesRtsBeforeThePaddedTextAndDropsItAfterTheLastByte) {
  std::string text = " y012301x ";
  ASSERT_EQ(AllgV2CommSendMsg(port_, text, 0.05, 2, 0.01), 0);
  EXPECT_EQ(text, "      y012301x      ");
  EXPECT_EQ(port_.written(), text);
  const auto rts = Events("RTS");
  const auto output = Events("Output");
  ASSERT_EQ(rts.size(), 2u);
  ASSERT_EQ(output.size(), 1u);
  EXPECT_TRUE(rts[0].on);
  EXPECT_FALSE(rts[1].on);
  EXPECT_GE(output[0].at - rts[0].at, 50ms);
  EXPECT_GE(rts[1].at - output[0].at, Bytes(text.size()) + 10ms);
  EXPECT_FALSE(port_.RTSEnable());
}

TEST_F(V2SerialLinkTest, WithoutHoldTimeRtsStaysOnAndWithoutLeadTimeItIsNotTouched) {
  std::string text = "y012301x";
  ASSERT_EQ(AllgV2CommSendMsg(port_, text, 0.05, 2, 0), 0);
  ASSERT_EQ(Events("RTS").size(), 1u);
  EXPECT_TRUE(port_.RTSEnable());

  RecordingSerialPort plain;
  plain.SetPortOpen(true);
  std::string unpadded = " y012301x";
  ASSERT_EQ(AllgV2CommSendMsg(plain, unpadded, 0, 2, 0), 0);
  EXPECT_EQ(plain.written(), " y012301x");
  EXPECT_FALSE(plain.RTSEnable());
  EXPECT_EQ(plain.events().size(), 1u);  // the Output alone
}

TEST_F(V2SerialLinkTest, SendTimeOutOnlyWhenGiven) {
  // 40 bytes take a third of a second at 1200 baud.
  const std::string forty(40, 'y');
  std::string text = forty;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(AllgV2CommSendMsg(port_, text, 0, 0, 0.01), 0);
  EXPECT_GE(std::chrono::steady_clock::now() - start, Bytes(40));
  EXPECT_EQ(port_.OutBufferCount(), 0);

  text = forty;
  EXPECT_EQ(AllgV2CommSendMsg(port_, text, 0.01, 0.05, 0.01), -1);
  EXPECT_GT(port_.OutBufferCount(), 0);
  EXPECT_FALSE(port_.RTSEnable());
  EXPECT_EQ(V2SendeStatus, "");
}

// A line that brings a byte at every take for its first `busy_takes` takes (bus noise, an echo
// loop), counting the takes made before the first Output.
class ChatteringPort : public RecordingSerialPort {
 public:
  explicit ChatteringPort(int busy_takes) : busy_takes_(busy_takes) {}
  std::string Input() override {
    ++takes_;
    if (written().empty()) takes_before_output_ = takes_;
    return takes_ <= busy_takes_ ? std::string("#") : RecordingSerialPort::Input();
  }
  int takes_before_output() const { return takes_before_output_; }

 private:
  int busy_takes_;
  int takes_ = 0;
  int takes_before_output_ = 0;
};

TEST_F(V2SerialLinkTest, StaleInputIsDrainedForAtMostTwentyTakesBeforeTheSend) {
  ChatteringPort port(3000);
  port.SetPortOpen(true);
  std::string text = "y012301x";
  EXPECT_EQ(AllgV2CommSendMsg(port, text, 0, 2, 0), 0);
  EXPECT_EQ(port.written(), "y012301x");
  // The first take and twenty after it.
  EXPECT_EQ(port.takes_before_output(), 21);

  // A line that falls silent ends the drain at its first empty take.
  ChatteringPort quiet(3);
  quiet.SetPortOpen(true);
  EXPECT_EQ(AllgV2CommSendMsg(quiet, text, 0, 2, 0), 0);
  EXPECT_EQ(quiet.takes_before_output(), 4);
}

TEST_F(V2SerialLinkTest, ASendWhileAnotherRunsIsRefusedUntouched) {
  V2SendeStatus = "Send";
  std::string text = "y012301x";
  EXPECT_EQ(AllgV2CommSendMsg(port_, text, 0.05, 2, 0.01), -1);
  EXPECT_TRUE(port_.events().empty());
  EXPECT_EQ(text, "y012301x");

  // A send on a held carrier guards itself while it runs and frees the guard at its end.
  V2SendeStatus.clear();
  port_.SetCarrier(true);
  EXPECT_EQ(AllgV2CommSendMsg(port_, text, 0, 2, 0), 0);
  EXPECT_EQ(V2SendeStatus, "");
}

TEST_F(V2SerialLinkTest, PortFaultOnSendGivesMinusNineAndItsText) {
  port_.FailFromNowOn();
  std::string text = "y012301x";
  EXPECT_EQ(AllgV2CommSendMsg(port_, text, 0.05, 2, 0.01), -9);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_EQ(V2SendeStatus, "");
}

TEST_F(V2SerialLinkTest, ReadCutsTheLastFrameAndChecksIt) {
  struct Case {
    std::string arrived;
    std::string start_mark;
    int32_t read_mode;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"y0123;1;2;147xy0123;45;67;077x", "y", 0, "y0123;45;67;077x"},
      {"\r\nnoise y0123;45;67;77x", "y0123", 0, "y0123;45;67;77x"},
      {"y0123;45;67;078x", "y0123", 0, "FEHLER CRC : y0123;45;67;078x"},
      {"y0123;45;67;078x", "y", 1, "y0123;45;67;078x"},
      {"y0123;45;67;999x", "y", 0, "y0123;45;67;999x"},
      {"y5302;45;67;000x", "y", 0, "y5302;45;67;000x"},
  };
  for (const Case& c : cases) {
    port_.Feed(c.arrived);
    EXPECT_EQ(platform::vb::CStr(AllgV2CommReadMsg(port_, c.start_mark, "x", 1, c.read_mode)),
              c.expected)
        << c.arrived;
  }
}

TEST_F(V2SerialLinkTest, SilenceEndsTheReadWithWhatArrived) {
  port_.Feed("y0123;45");
  const std::string result = platform::vb::CStr(AllgV2CommReadMsg(port_, "y0123", "x", 0.1, 0));
  EXPECT_EQ(result.rfind("FEHLER Timeout : y0123;45  ", 0), 0u) << result;
  EXPECT_GE(platform::vb::CDbl(result.substr(27)), 0.1);
}

TEST_F(V2SerialLinkTest, PortFaultOnReadGivesTheNumberMinusOne) {
  port_.FailFromNowOn();
  const platform::vb::Variant result = AllgV2CommReadMsg(port_, "y", "x", 1, 0);
  EXPECT_TRUE(platform::vb::IsNumeric(result));
  EXPECT_EQ(platform::vb::CLng(result), -1);
  EXPECT_FALSE(LetzterFehler.empty());
}

// A Kesk module at 0042 on a pseudo-terminal; command 01 answers "45;67". Its faults make a
// line that keeps delivering: a stream of bytes after the start of the answer, never an end.
class V2SerialPeerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    station_ = std::make_shared<peers::V2Station>(peers::V2StationConfig{.address = "0042"});
    station_->SetAnswer("01", {"45", "67"});
    line_ = std::make_unique<testing::PeerSerialLine>(station_);
    line_->port().SetPortOpen(true);
  }
  void TearDown() override {
    line_.reset();
    unsetenv("ORVO_LINK_READ_LIMIT");
    ResetDevicesState();
    ResetFoundationState();
  }

  static peers::Fault Stream(std::chrono::microseconds every, std::chrono::milliseconds lasting,
                             std::string bytes = "0") {
    peers::Fault fault = peers::Fault::Of(peers::FaultKind::kStream);
    fault.every = every;
    fault.pause = lasting;
    fault.word = std::move(bytes);
    return fault;
  }
  int32_t Send() {
    std::string text = "y004201x";
    return AllgV2CommSendMsg(line_->port(), text, 0, 2, 0);
  }
  std::string Read() {
    return platform::vb::CStr(AllgV2CommReadMsg(line_->port(), "y0042", "x", 1, 0));
  }
  static double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  std::shared_ptr<peers::V2Station> station_;
  std::unique_ptr<testing::PeerSerialLine> line_;
};

TEST_F(V2SerialPeerTest, ALineThatKeepsDeliveringHoldsTheSendOnlyForTheDrainsTakes) {
  // A byte every fifth of a millisecond for 15 s: each take of the drain finds new text.
  station_->faults().Push(Stream(std::chrono::microseconds(200), std::chrono::seconds(15)));
  ASSERT_EQ(Send(), 0);
  platform::ui::Sleep(100);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Send(), 0);
  EXPECT_LT(SecondsSince(start), 5);
  // The request went out: the module answers it after the stale bytes.
  EXPECT_EQ(Read(), "y0042;45;67;077x");
}

TEST_F(V2SerialPeerTest, AnAnswerPastTheCapEndsAsGarbage) {
  setenv("ORVO_LINK_READ_LIMIT", "5", 1);
  station_->faults().Push(
      Stream(std::chrono::milliseconds(1), std::chrono::seconds(20), std::string(2048, '0')));
  ASSERT_EQ(Send(), 0);
  const auto start = std::chrono::steady_clock::now();
  const std::string result = Read();
  EXPECT_LT(SecondsSince(start), 4);
  EXPECT_EQ(result.rfind("FEHLER CRC : y0042;45;67;0770000", 0), 0u) << result.substr(0, 80);
  EXPECT_EQ(result.size(), std::string("FEHLER CRC : ").size() + kMaxAnswerBytes);
}

TEST_F(V2SerialPeerTest, TheOverallReadLimitHoldsAcrossMidnight) {
  setenv("ORVO_LINK_READ_LIMIT", "2", 1);
  // A byte every 20 ms for 12 s keeps the silence wait from ending.
  station_->faults().Push(Stream(std::chrono::milliseconds(20), std::chrono::seconds(12)));
  ASSERT_EQ(Send(), 0);
  testing::SteppingClock clock(86399.5, 0.001);
  const auto start = std::chrono::steady_clock::now();
  const std::string result = Read();
  const double seconds = SecondsSince(start);
  EXPECT_GE(seconds, 1.9);
  EXPECT_LT(seconds, 8);
  EXPECT_EQ(result.rfind("FEHLER Timeout : y0042;45;67;0770", 0), 0u) << result;
  // The read started before midnight and ended after it.
  EXPECT_LT(platform::vb::Timer(), 86399);
}

}  // namespace
}  // namespace orvo
