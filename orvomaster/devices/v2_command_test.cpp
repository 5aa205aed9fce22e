/*
 * Drives AllgV2CommBefehl against a simulated V2 station on a pseudo-terminal. It checks the
 * framed request and the answer, the 1535 relabelling, and how silence, a send-only call, a closed
 * port and a port closed during the read show in the result, the answer and the counters.
 */
#include "orvomaster/devices/v2_command.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/testing/port_closer.h"
#include "orvomaster/foundation/state.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using peers::Fault;
using peers::FaultKind;
using platform::vb::Variant;

// A Kesk module on a pseudo-terminal; command 01 answers "45;67".
class V2CommandTest : public ::testing::Test {
 protected:
  void Serve(const std::string& address) {
    station_ = std::make_shared<peers::V2Station>(peers::V2StationConfig{.address = address});
    station_->SetAnswer("01", {"45", "67"});
    line_ = std::make_unique<testing::PeerSerialLine>(station_);
    line_->port().SetPortOpen(true);
  }
  void TearDown() override {
    line_.reset();
    ResetDevicesState();
    ResetFoundationState();
  }

  // Command 01 without parameters, no RTS lead or hold, a two-second send time-out; the counters
  // and answer_ carry over between calls in one test.
  int32_t Command(const Variant& address, bool send_only = false, double read_timeout = 1) {
    return AllgV2CommBefehl(line_->port(), address, Variant(int32_t{1}), "", 0, 2, 0, read_timeout,
                            sends_, errors_, answer_, send_only);
  }

  std::shared_ptr<peers::V2Station> station_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  int32_t sends_ = 0;
  int32_t errors_ = 0;
  // A marker so the tests can see when a call leaves the answer untouched.
  std::string answer_ = "unchanged";
};

TEST_F(V2CommandTest, FramesTheAddressAndCommandAndTakesTheAnswer) {
  Serve("0123");
  ASSERT_EQ(Command(Variant(int32_t{123})), 0);
  // The station's 45;67 answer carries the check 077.
  EXPECT_EQ(answer_, "y0123;45;67;077x");
  EXPECT_EQ(station_->RequestsHeard(), std::vector<std::string>{"y012301x"});
  EXPECT_EQ(sends_, 1);
  EXPECT_EQ(errors_, 0);
}

TEST_F(V2CommandTest, Address1535GoesOutAs1531AndATimeOutNamingItIsHeard) {
  Serve("1531");
  ASSERT_EQ(Command(Variant("1535")), 0);
  EXPECT_EQ(station_->RequestsHeard(), std::vector<std::string>{"y153101x"});

  // The start of the answer arrives, its end never does.
  Fault trickle = Fault::Of(FaultKind::kTrickle);
  // The 400 ms pause outlasts the 0.15 s read time-out, so the read times out with text holding
  // 1531, which yields 0 and "OK" without an error.
  trickle.pause = 400ms;
  station_->faults().Push(trickle);
  EXPECT_EQ(Command(Variant("1535"), false, 0.15), 0);
  EXPECT_EQ(answer_, "OK");
  EXPECT_EQ(errors_, 0);
}

TEST_F(V2CommandTest, SilenceAndAFailedSendCountAsErrors) {
  Serve("0123");
  station_->faults().Push(Fault::Of(FaultKind::kSilence));
  EXPECT_EQ(Command(Variant(int32_t{123}), false, 0.1), -2);
  EXPECT_EQ(answer_, "unchanged");
  EXPECT_EQ(errors_, 1);

  // A send-only call counts a send but reads nothing, so the answer stays as it was.
  EXPECT_EQ(Command(Variant(int32_t{123}), true), 0);
  EXPECT_EQ(answer_, "unchanged");

  line_->port().SetPortOpen(false);
  // With the port closed the send fails: -1, the second error and the third send.
  EXPECT_EQ(Command(Variant(int32_t{123})), -1);
  EXPECT_EQ(errors_, 2);
  EXPECT_EQ(sends_, 3);
}

TEST_F(V2CommandTest, APortClosedUnderTheReadCountsAsAnError) {
  Serve("0123");
  station_->faults().Push(Fault::Of(FaultKind::kSilence));
  // The station stays silent and the port is closed 150 ms into a two-second read; the read's port
  // fault gives -2 and leaves its text in LetzterFehler.
  testing::PortCloser closer(line_->port(), std::chrono::milliseconds(150));
  EXPECT_EQ(Command(Variant(int32_t{123}), false, 2), -2);
  EXPECT_EQ(answer_, "unchanged");
  EXPECT_EQ(errors_, 1);
  EXPECT_FALSE(LetzterFehler.empty());
}

}  // namespace
}  // namespace orvo
