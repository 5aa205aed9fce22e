/*
 * Exercises layer 1 against a scripted fake serial line: each test opens a layer, sets a responder
 * that answers the written frame with timed bytes or UART errors, and checks the received bytes,
 * the error flags and what was written or configured. Exchange drives the normal order of calls
 * (fill the send buffer, start the transmission, wait for its active flag to drop, then start and
 * wait for the reception). Options and keys are reset before and after each test, so settings such
 * as messages or the debug file do not leak between tests. A few free tests cover the log line
 * stamp and the wrap-around rules of the deadline helpers.
 */
#include "mbuscontrol/engine/mb_layer1.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/deadline.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/telegram_log.h"
#include "mbuscontrol/engine/testing/fake_port.h"

namespace mbus {
namespace {

using testing::Bytes;
using testing::FakeLine;
using testing::FakePortInstaller;
using Clock = std::chrono::steady_clock;

// A layer on a fake port, opened at 2400 baud 8E1.
class Layer1Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMBusOptions();
    ResetMBusKeys();
  }
  void TearDown() override {
    ResetMBusOptions();
    ResetMBusKeys();
  }
  std::unique_ptr<MBLayer1> OpenLayer() {
    auto layer = std::make_unique<MBLayer1>();
    // Port 1 at 2400 baud, 8 data bits, one stop bit, even parity, with RTS and DTR on; timing is
    // left to what CInit computes.
    EXPECT_EQ(layer->CInit(1, 2400, 8, 1, 1, 1, 1, 0, 0), 1);
    return layer;
  }
  // Sends bytes, waits for the transmission, starts and waits for the reception.
  static void Exchange(MBLayer1& layer, const Bytes& frame) {
    std::copy(frame.begin(), frame.end(), layer.sendBuffer);
    layer.sendByteNum = static_cast<int32_t>(frame.size());
    ASSERT_EQ(layer.SendBufferContent(), 1);
    // The reception must start only after the transmission ends, because Receive counts its answer
    // time from transmitEndTime, which Transmit sets last.
    WaitWhile(layer.transmitActive);
    ASSERT_EQ(layer.ReceiveBufferContent(), 1);
    WaitWhile(layer.receiveActive);
  }
  static void WaitWhile(const std::atomic<int32_t>& flag) {
    // The ten-second limit turns a worker that never clears its flag into a failed assertion
    // instead of a hung test.
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (flag && Clock::now() < limit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(flag.load(), 0);
  }
  Bytes Received(const MBLayer1& layer) {
    // Only valid after a finished reception: before one, receivedCount may be -1.
    return Bytes(layer.receiveBuffer, layer.receiveBuffer + layer.receivedCount);
  }

  std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
  FakePortInstaller installer{line};
};

TEST_F(Layer1Test, TimingFollowsBaudRateAndParameters) {
  struct Case {
    int tb, dt, fifo;
    int interByte, echo, answer, window, perByte;
  };
  const Case cases[] = {
      {1, 11, 1, 56, 25, 188, 138, 6},  // the defaults at 2400 baud
      {4, 11, 0, 7, 10, 188, 138, 6},   // without FIFO
      {1, 0, 1, 56, 0, 188, 138, 6},    // no dead time: no echo wait
  };
  for (const Case& c : cases) {
    MBLayer1 layer;
    // TA 330 and TO 50 stay fixed across the cases, so only the time to swallow the echo and the
    // inter-byte time vary with TB, DT and the FIFO flag.
    layer.MInit(330, 50, c.tb, c.dt, 2, c.fifo);
    EXPECT_EQ(layer.interByteTimeoutMs, c.interByte);
    EXPECT_EQ(layer.echoWaitMs, c.echo);
    EXPECT_EQ(layer.answerTimeoutMs, c.answer);
    EXPECT_EQ(layer.answerWindowMs, c.window);
    EXPECT_EQ(layer.writeTimeoutPerByte, c.perByte);
  }
}

TEST_F(Layer1Test, CInitRefusesBadSettingsWithTheirCodes) {
  struct Case {
    int port, baud, dataBits, stopBits, parity, rts, dtr, highSpeed;
    int32_t openState;
  };
  const Case cases[] = {
      {0, 2400, 8, 1, 1, 0, 0, 0, 2}, {1000, 2400, 8, 1, 1, 0, 0, 0, 2},
      {1, 300, 8, 1, 1, 0, 0, 1, 4},  {1, 2401, 8, 1, 1, 0, 0, 0, 4},
      {1, 2400, 9, 1, 1, 0, 0, 0, 5}, {1, 2400, 8, 3, 1, 0, 0, 0, 6},
      {1, 2400, 8, 1, 3, 0, 0, 0, 7}, {1, 2400, 8, 1, 1, 4, 0, 0, 8},
      {1, 2400, 8, 1, 1, 0, 3, 0, 9},
  };
  for (const Case& c : cases) {
    MBLayer1 layer;
    EXPECT_EQ(
        layer.CInit(c.port, c.baud, c.dataBits, c.stopBits, c.parity, c.rts, c.dtr, c.highSpeed, 0),
        0);
    // Each refused setting leaves the port closed and reports its own code in openState.
    EXPECT_EQ(layer.openState, c.openState) << c.port << " " << c.baud;
    EXPECT_FALSE(layer.PortIsOpen());
  }
  MBLayer1 layer;
  // A port that opens but cannot be configured gives code 10; a port that cannot be opened at all
  // gives code 2.
  line->SetConfigureFails(true);
  EXPECT_EQ(layer.CInit(1, 2400, 8, 1, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(layer.openState, 10);
  line->SetOpenError(EBUSY);
  EXPECT_EQ(layer.CInit(1, 2400, 8, 1, 1, 0, 0, 0, 0), 0);
  EXPECT_EQ(layer.openState, 2);
}

TEST_F(Layer1Test, OpenFailureIsReportedOnStderrWhenMessagesAreOn) {
  MBusOption.OPTMessagesOn = 1;
  line->SetOpenError(EBUSY);
  MBLayer1 layer;
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(layer.CInit(3, 2400, 8, 1, 1, 0, 0, 0, 0), 0);
  const std::string text = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(text.find("MBus"), std::string::npos);
  EXPECT_NE(text.find("Error-Code: " + std::to_string(EBUSY)), std::string::npos) << text;
}

TEST_F(Layer1Test, CInitProgramsTheLine) {
  MBLayer1 layer;
  // stopBits -1 is taken as two, parity 2 is odd, rtsMode 3 toggles and highSpeed 1 programs 2400
  // / 8 = 300 baud.
  ASSERT_EQ(layer.CInit(2, 2400, 8, -1, 2, 3, 1, 1, 0), 1);
  EXPECT_EQ(layer.openState, kMBL1Open);
  ASSERT_EQ(line->Configurations().size(), 1u);
  const MBLineSettings s = line->Configurations()[0];
  EXPECT_EQ(s.baud, 300);  // an eighth of the nominal rate for a high-speed converter
  EXPECT_EQ(layer.baudRate, 2400);
  EXPECT_EQ(s.stopBits, 2);
  EXPECT_EQ(s.parity, 2);
  EXPECT_TRUE(line->OutputLine(MBPortLine::kDTR));
  EXPECT_FALSE(line->OutputLine(MBPortLine::kRTS));  // toggle mode: raised only while writing
  // Timing follows the nominal rate kept in baudRate, not the programmed 300 baud, so the answer
  // time stays that of 2400 baud.
  EXPECT_EQ(layer.answerTimeoutMs, 188);
}

TEST_F(Layer1Test, ConverterRateSelectionByte) {
  for (auto [baud, selector] : {std::pair{9600, 6}, {115200, 0}, {2400, 10}}) {
    auto l = std::make_shared<FakeLine>();
    FakePortInstaller own(l);
    MBLayer1 layer;
    // selectConverterBaud 1: the line is first configured at 9600 to send the single selection
    // byte, then reconfigured at the requested rate.
    ASSERT_EQ(layer.CInit(1, baud, 8, 1, 1, 0, 1, 0, 1), 1);
    ASSERT_EQ(l->Writes().size(), 1u);
    EXPECT_EQ(l->Writes()[0], Bytes{static_cast<unsigned char>(selector)}) << baud;
    EXPECT_EQ(l->Configurations().front().baud, 9600);
    EXPECT_EQ(l->Configurations().back().baud, baud);
  }
}

TEST_F(Layer1Test, AnswerIsCollectedUntilTheLineIsQuiet) {
  auto layer = OpenLayer();
  // The answer comes 80 ms after the write and the reception ends once the line stays quiet for
  // the inter-byte time.
  line->SetResponder([](FakeLine& l, const Bytes&) { l.Deliver({0xE5}, 80); });
  Exchange(*layer, {0x10, 0x40, 0x05, 0x45, 0x16});
  EXPECT_EQ(line->Writes().back(), (Bytes{0x10, 0x40, 0x05, 0x45, 0x16}));
  EXPECT_EQ(Received(*layer), Bytes{0xE5});
  EXPECT_EQ(layer->errorFlags, 0);
  EXPECT_EQ(layer->bytesWritten, 5u);
}

TEST_F(Layer1Test, EchoIsSwallowedOnlyWithoutEchoOption) {
  auto layer = OpenLayer();
  line->SetResponder([](FakeLine& l, const Bytes& w) { l.Deliver(w); });
  // With echo option 0 the echoed request is swallowed, and with no answer behind it the reception
  // ends empty with the timeout flag.
  Exchange(*layer, {0x10, 0x5B, 0x01, 0x5C, 0x16});
  EXPECT_EQ(layer->receivedCount, 0);
  EXPECT_EQ(layer->errorFlags, kMBL1ErrorTimeout);
  layer->echoOption = 1;
  // With echo option 1 FollowEcho stays off, so the echo is received as the answer.
  Exchange(*layer, {0x10, 0x5B, 0x01, 0x5C, 0x16});
  EXPECT_EQ(Received(*layer), (Bytes{0x10, 0x5B, 0x01, 0x5C, 0x16}));
}

// Without an echo option only bytes that repeat the request are dropped as its echo: an answer
// that comes inside the echo time (25 ms here), behind an echo or without one, or behind an echo
// that comes late, is received whole.
TEST_F(Layer1Test, EchoTimeDropsOnlyTheEchoAndKeepsAnEarlyAnswer) {
  const Bytes request{0x10, 0x7B, 0x01, 0x7C, 0x16};
  const Bytes longRequest{0x68, 0x03, 0x03, 0x68, 0x53, 0x01, 0x51, 0xA5, 0x16};
  const Bytes ack{0xE5};
  // An answer whose first four bytes are those of the long request.
  const Bytes frame{0x68, 0x03, 0x03, 0x68, 0x08, 0x01, 0x72, 0x7B, 0x16};
  struct Case {
    const char* what;
    Bytes request;
    int echoMs;  // -1: no echo
    Bytes answer;
    int answerMs;
  };
  const Case cases[] = {
      {"answer at once, no echo", request, -1, ack, 0},
      {"answer after 5 ms, no echo", request, -1, ack, 5},
      {"echo and answer together", request, 0, ack, 0},
      {"answer 5 ms behind the echo", request, 0, ack, 5},
      {"echo after the echo time", request, 30, ack, 35},
      {"answer that begins like the request", longRequest, -1, frame, 2},
      {"long answer behind the echo", longRequest, 0, frame, 2},
  };
  auto layer = OpenLayer();
  for (const Case& c : cases) {
    line->SetResponder([&c](FakeLine& l, const Bytes& written) {
      if (c.echoMs >= 0) l.Deliver(written, c.echoMs);
      l.Deliver(c.answer, c.answerMs);
    });
    Exchange(*layer, c.request);
    EXPECT_EQ(Received(*layer), c.answer) << c.what;
    EXPECT_EQ(layer->errorFlags, 0) << c.what;
  }
  // Bytes that were waiting before the request are neither its echo nor its answer.
  line->SetResponder([&](FakeLine& l, const Bytes& written) {
    l.Deliver(written);
    l.Deliver(ack, 5);
  });
  // Transmit reads these waiting bytes away before writing, so they reach neither the echo
  // comparison nor the answer.
  line->Deliver({0xAA, 0x55});
  Exchange(*layer, request);
  EXPECT_EQ(Received(*layer), ack);
}

TEST_F(Layer1Test, UartErrorsAndLateBytesSetTheirFlags) {
  struct Case {
    uint32_t errors;
    uint16_t flags;
  };
  const Case cases[] = {
      {kPortErrorParity, kMBL1ErrorParity},
      {kPortErrorFrame, kMBL1ErrorFrame},
      {kPortErrorParity | kPortErrorFrame, kMBL1ErrorUART},
      {kPortErrorOverrun, kMBL1ErrorUART},
  };
  auto layer = OpenLayer();
  for (const Case& c : cases) {
    line->SetResponder([&](FakeLine& l, const Bytes&) { l.Deliver({0xE5}, 80, c.errors); });
    Exchange(*layer, {0x10, 0x40, 0x01, 0x41, 0x16});
    EXPECT_EQ(layer->errorFlags, c.flags) << c.errors;
    EXPECT_EQ(Received(*layer), Bytes{0xE5});
  }
  // A byte arriving during the quiet time after the answer is a collision; the answer stays.
  line->SetResponder([](FakeLine& l, const Bytes&) {
    l.Deliver({0xE5}, 80);
    // The second byte at 200 ms comes after the answer's quiet time; the wait after the answer
    // reads it away, which sets the collision flag and leaves receivedCount at the first byte.
    l.Deliver({0xE5}, 200);
  });
  Exchange(*layer, {0x10, 0x40, 0x01, 0x41, 0x16});
  EXPECT_EQ(layer->errorFlags, kMBL1ErrorCollision);
  EXPECT_EQ(Received(*layer), Bytes{0xE5});
}

TEST_F(Layer1Test, SilenceEndsInTimeoutAfterTheAnswerTime) {
  auto layer = OpenLayer();
  const auto start = Clock::now();
  Exchange(*layer, {0x10, 0x5B, 0x07, 0x62, 0x16});
  const auto elapsed = Clock::now() - start;
  EXPECT_EQ(layer->receivedCount, 0);
  EXPECT_EQ(layer->errorFlags, kMBL1ErrorTimeout);
  // The answer deadline runs from the end of the transmission, so an empty reception lasts at
  // least the 188 ms answer time.
  EXPECT_GE(elapsed, std::chrono::milliseconds(188));
}

TEST_F(Layer1Test, PassThroughPrefixAndItsLimit) {
  auto layer = OpenLayer();
  layer->passThrough = 1;
  const Bytes frame{0x10, 0x7B, 0xFE, 0x79, 0x16};
  Exchange(*layer, frame);
  // Prefix 1B 1B 1B 16 and the frame length 05, then the frame itself.
  EXPECT_EQ(line->Writes().back(),
            (Bytes{0x1B, 0x1B, 0x1B, 0x16, 0x05, 0x10, 0x7B, 0xFE, 0x79, 0x16}));
  // The prefix counts in one byte: a longer frame is refused, not sent with a wrong count.
  layer->sendByteNum = 256;
  EXPECT_EQ(layer->SendBufferContent(), 0);
  EXPECT_EQ(layer->transmitActive, 0);
}

TEST_F(Layer1Test, RtsToggleRaisesRtsOnlyForTheWrite) {
  MBLayer1 layer;
  ASSERT_EQ(layer.CInit(1, 2400, 8, 1, 1, 3, 1, 0, 0), 1);
  Exchange(layer, {0xE5});
  // Transmit raises RTS before the write and lowers it only after the drain.
  EXPECT_EQ(line->RtsAtWrites().back(), true);
  EXPECT_FALSE(line->OutputLine(MBPortLine::kRTS));
}

TEST_F(Layer1Test, StartRequestsAreRefusedWhileBusyClosedOrWithoutSlot) {
  MBLayer1 closed;
  EXPECT_EQ(closed.SendBufferContent(), 0);
  EXPECT_EQ(closed.ReceiveBufferContent(), 0);
  EXPECT_EQ(
      closed.GetCTSStatus() + closed.GetDSRStatus() + closed.GetRIStatus() + closed.GetDCDStatus(),
      0);

  auto layer = OpenLayer();
  line->SetInputLine(MBPortLine::kCTS, true);
  line->SetInputLine(MBPortLine::kDCD, true);
  EXPECT_EQ(layer->GetCTSStatus(), 1);
  EXPECT_EQ(layer->GetDCDStatus(), 1);
  EXPECT_EQ(layer->GetDSRStatus(), 0);
  layer->sendByteNum = 1;
  ASSERT_EQ(layer->ReceiveBufferContent(), 1);
  // A second start while receiveActive is 1 is refused and leaves the running reception untouched.
  EXPECT_EQ(layer->ReceiveBufferContent(), 0);  // the first reception still runs
  WaitWhile(layer->receiveActive);

  std::vector<std::unique_ptr<MBLayer1>> all;
  // Slots are taken until a layer gets kMBusChannelCount, the value meaning no slot; the assertion
  // stops the loop if that never happens.
  while (true) {
    all.push_back(std::make_unique<MBLayer1>());
    if (all.back()->slotNumber == kMBusChannelCount) break;
    ASSERT_LT(all.size(), static_cast<size_t>(kMBusChannelCount + 1));
  }
  MBLayer1& noSlot = *all.back();
  // Without a slot the port still opens, but no worker threads exist, so both start requests are
  // refused.
  ASSERT_EQ(noSlot.CInit(1, 2400, 8, 1, 1, 0, 0, 0, 0), 1);
  noSlot.sendByteNum = 1;
  EXPECT_EQ(noSlot.SendBufferContent(), 0);
  EXPECT_EQ(noSlot.ReceiveBufferContent(), 0);
  all.clear();
  // Destroying the layers freed their slots, so a new layer gets one again.
  MBLayer1 again;
  EXPECT_LT(again.slotNumber, kMBusChannelCount);
}

TEST_F(Layer1Test, ManyQuickExchangesLoseNoStartRequest) {
  auto layer = OpenLayer();
  // Wait mode 0 skips the wait after the answer, so each exchange ends soon after its byte; a
  // hundred back-to-back start requests check that WorkerLoop loses none.
  layer->MInit(200, 0, 1, 0, 0, 0);  // NoWait: each exchange ends with its answer
  line->SetResponder([](FakeLine& l, const Bytes&) { l.Deliver({0xE5}, 10); });
  for (int i = 0; i < 100; ++i) {
    Exchange(*layer, {0xE5});
    ASSERT_EQ(layer->receivedCount, 1) << i;
  }
}

TEST_F(Layer1Test, DestroyingABusyLayerReturnsAtOnce) {
  auto layer = OpenLayer();
  layer->MInit(330, 100000, 1, 0, 2, 1);  // an answer time of 100 s
  // With no bytes Transmit skips the write but still drains and records the end time.
  layer->sendByteNum = 0;
  ASSERT_EQ(layer->SendBufferContent(), 1);
  WaitWhile(layer->transmitActive);
  ASSERT_EQ(layer->ReceiveBufferContent(), 1);
  // The pause lets the receive thread enter its wait for the 100-second answer.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const auto start = Clock::now();
  // The destructor must wake the waiting threads; Pause returns false on stop, so Receive returns
  // without waiting out the answer time.
  layer.reset();
  // A few milliseconds on an idle machine; a busy one may run the two threads that must wake
  // and end late, and a second still lies far inside the reception's answer time.
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
}

TEST_F(Layer1Test, SendLineGoesToTheDebugLog) {
  char name[] = "/tmp/mbl1_logXXXXXX";
  const int fd = mkstemp(name);
  ASSERT_GE(fd, 0);
  close(fd);
  SetMBusDebugFileName(name);
  auto layer = OpenLayer();
  Exchange(*layer, {0x10, 0x5B, 0xFE, 0x59, 0x16});
  std::ifstream in(name, std::ios::binary);
  std::stringstream stream;
  stream << in.rdbuf();
  const std::string text = stream.str();
  std::remove(name);
  const std::string expected =
      "\tSND\tChannel: " + std::to_string(layer->slotNumber) + "\t10 5B FE 59 16 \r\n";
  ASSERT_GE(text.size(), expected.size());
  EXPECT_EQ(text.substr(text.size() - expected.size()), expected);
  // Only the transmission writes a line here, so the file holds exactly one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1);
}

TEST(TelegramLogLine, StampHasMillisecondsWithoutLeadingZerosAndEmptyLinesEndAfterTheTab) {
  // A REC line with no bytes must still end with the tab, then CR LF.
  const std::string line = TelegramLogLine("REC", 7, nullptr, 0);
  // "YYYY-MM-DD hh:mm:ss:" then 1..3 digits.
  ASSERT_GT(line.size(), 21u);
  EXPECT_EQ(line[19], ':');
  const size_t tab = line.find('\t');
  EXPECT_GE(tab - 20, 1u);
  EXPECT_LE(tab - 20, 3u);
  // A one-digit millisecond field may be 0; a longer one has no leading zero.
  EXPECT_TRUE(tab == 21 || line[20] != '0');
  EXPECT_EQ(line.substr(tab), "\tREC\tChannel: 7\t\r\n");
}

TEST(TickDeadline, WrapRulesBothWays) {
  struct Case {
    uint32_t tick, deadline;
    bool reached;
  };
  const Case cases[] = {
      {1000, 999, true},
      {1000, 1000, true},
      {999, 1000, false},
      {0xFFFFFF00u, 0x00000100u, false},  // deadline after the wrap, tick not yet wrapped
      {0x00000200u, 0x00000100u, true},   // tick wrapped and past it
      {0x00000010u, 0xFFFFFF00u, true},   // tick wrapped past a deadline set before the wrap
      {0xFFFFFE00u, 0xFFFFFF00u, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TickDeadlineReached(c.tick, c.deadline), c.reached) << c.tick << " " << c.deadline;
  }
}

TEST(Deadline, CounterDeadlines) {
  const uint64_t now = MBClockNow();
  EXPECT_TRUE(DeadlineReached(now));
  EXPECT_FALSE(DeadlineReached(MBClockAfter(now, 60000)));
  // Milliseconds become clock counts as ms × kMBClockFrequency / 1000.
  EXPECT_EQ(MBClockAfter(100, 3), 100 + 3 * kMBClockFrequency / 1000);
}

}  // namespace
}  // namespace mbus
