/*
 * Tests the recording port with a clock the test moves by hand, so drain times and event stamps
 * come out exact.
 */
#include "platform/serial/testing/recording_serial_port.h"

#include <gtest/gtest.h>

namespace platform::serial::testing {
namespace {

using namespace std::chrono_literals;

TEST(RecordingSerialPort, DrainsWrittenBytesAtTheBaudRateAndRecordsLineSwitches) {
  auto now = std::chrono::steady_clock::time_point{} + 1h;
  RecordingSerialPort port([&] { return now; });
  port.SetSettings("9600,N,8,1");  // 10 bits a byte: 960 bytes a second
  port.SetPortOpen(true);
  port.SetRTSEnable(true);
  now += 50ms;
  port.Output(std::string(48, 'a'));  // 48 bytes: 50 ms
  // Right after Output, all 48 bytes are queued. After 25 of the 50 ms, 24 remain, and at 50 ms
  // none remain.
  EXPECT_EQ(port.OutBufferCount(), 48);
  now += 25ms;
  EXPECT_EQ(port.OutBufferCount(), 24);
  now += 25ms;
  EXPECT_EQ(port.OutBufferCount(), 0);
  port.SetRTSEnable(false);

  // Three events are expected: RTS on at t, Output at t+50ms, RTS off at t+100ms. The
  // OutBufferCount reads record nothing.
  ASSERT_EQ(port.events().size(), 3u);
  EXPECT_EQ(port.events()[0].what, "RTS");
  EXPECT_TRUE(port.events()[0].on);
  EXPECT_EQ(port.events()[1].at - port.events()[0].at, 50ms);
  EXPECT_EQ(port.events()[2].at - port.events()[1].at, 50ms);
  EXPECT_FALSE(port.events()[2].on);
  EXPECT_EQ(port.written().size(), 48u);
}

TEST(RecordingSerialPort, HandsOutFedBytesAndDiscardsOnRequest) {
  RecordingSerialPort port;
  port.SetPortOpen(true);
  port.Feed("y0123;");
  port.Feed("45x");
  // With InputLen 4, Input takes four of the nine fed bytes. The remaining five are counted once
  // InputLen is back to 0, then SetInBufferCount discards them.
  port.SetInputLen(4);
  EXPECT_EQ(port.Input(), "y012");
  port.SetInputLen(0);
  EXPECT_EQ(port.InBufferCount(), 5);
  port.SetInBufferCount(0);
  EXPECT_EQ(port.Input(), "");
  port.SetCarrier(true);
  EXPECT_TRUE(port.CDHolding());
}

}  // namespace
}  // namespace platform::serial::testing
