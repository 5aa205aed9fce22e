/*
 * Tests WaitOutLateInput over loopback TCP against a peer device that answers late, one that never
 * falls quiet, and a link that was never opened. Each test sends a request, times the wait on a
 * steady clock and checks both the bytes dropped and the bounds of the elapsed time. Serve has to
 * run before any request is sent, because it connects the socket and sets the collector's
 * VERBINDUNG to TCP.
 */
#include "orvomaster/acquisition/late_input_wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/net/winsock.h"
#include "platform/serial/posix_serial_port.h"
#include "tests/peers/peer_server.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A device that answers every request with "yLATEx" after `delay`, or, with `trickle`, keeps
// sending a byte every 10 ms.
class SlowDevice : public peers::PeerDevice {
 public:
  SlowDevice(std::chrono::milliseconds delay, bool trickle) : delay_(delay), trickle_(trickle) {}
  void Receive(std::string_view, peers::PeerClock::time_point, peers::Sink& sink) override {
    if (trickle_) {
      sink.Trickle(0ms, 10ms, "0");
    } else {
      sink.Send(delay_, "yLATEx");
    }
  }

 private:
  std::chrono::milliseconds delay_;
  bool trickle_;
};

// A TCP collector link to a SlowDevice on loopback.
class LateInputWaitTest : public ::testing::Test {
 protected:
  void Serve(std::chrono::milliseconds delay, bool trickle) {
    const int port = server_.ServeOnTcp(std::make_shared<SlowDevice>(delay, trickle));
    server_.Start();
    tcp_.Connect("127.0.0.1", port);
    // Polls the connection up to 500 times with 10 ms waits, about 5 s at most, before the
    // assertion below gives up.
    for (int i = 0; i < 500 && tcp_.State() != platform::net::Winsock::sckConnected; ++i) {
      tcp_.WaitForData(10);
    }
    ASSERT_EQ(tcp_.State(), platform::net::Winsock::sckConnected);
    collector_.VERBINDUNG = "TCP";
  }
  double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
  }

  peers::PeerServer server_;
  platform::net::Winsock tcp_;
  platform::serial::PosixSerialPort comm_{"/dev/null"};
  TolvTyp collector_;
};

TEST_F(LateInputWaitTest, AnAnswerComingLateIsTakenOffTheLineAndNothingAfterIt) {
  Serve(300ms, false);
  tcp_.SendData("request");
  const Clock::time_point start = Clock::now();
  // 6 is the length of "yLATEx": the whole late answer is dropped, and the 10 s ceiling is never
  // reached.
  EXPECT_EQ(WaitOutLateInput(tcp_, comm_, collector_, 0.6, 10), 6u);
  // The answer arrives after 0.3 s, and the link must then stay quiet for 0.6 s, so the wait lasts
  // at least 0.85 s with 50 ms of slack.
  EXPECT_GE(Seconds(start), 0.3 + 0.6 - 0.05);  // quiet for the whole spell after the answer
  EXPECT_LT(Seconds(start), 8.0);
  std::string left;
  tcp_.GetData(left);
  // Nothing is left for the next request to take for its own answer.
  EXPECT_EQ(left, "");
}

TEST_F(LateInputWaitTest, ALineThatNeverFallsQuietIsLeftAfterTheLongestWait) {
  Serve(0ms, true);
  tcp_.SendData("request");
  const Clock::time_point start = Clock::now();
  // A byte every 10 ms never leaves 0.5 s of quiet, so only the 1.0 s limit ends the wait.
  EXPECT_GT(WaitOutLateInput(tcp_, comm_, collector_, 0.5, 1.0), 0u);
  EXPECT_GE(Seconds(start), 1.0 - 0.05);
  EXPECT_LT(Seconds(start), 8.0);
}

TEST_F(LateInputWaitTest, ALinkThatIsNotOpenEndsAtOnce) {
  collector_.VERBINDUNG = "TCP";
  const Clock::time_point start = Clock::now();
  EXPECT_EQ(WaitOutLateInput(tcp_, comm_, collector_, 5, 10), 0u);
  collector_.VERBINDUNG = "V11";
  EXPECT_EQ(WaitOutLateInput(tcp_, comm_, collector_, 5, 10), 0u);
  // Both calls together stay far below one 5 s quiet spell, so neither of them waited.
  EXPECT_LT(Seconds(start), 4.0);
}

}  // namespace
}  // namespace orvo
