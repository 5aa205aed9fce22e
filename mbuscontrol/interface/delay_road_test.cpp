// APPDelay as a container's pause, with the four-channel library created by ProgID: while one
// thread sleeps in it, the end after APPExit and a new creation on another thread go on.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/registered_library.h"
#include "platform/automation/create_object.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using mbus::testing::WaitFor;
using platform::automation::CreateObject;
using platform::automation::Object;

TEST(DelayRoadTest, TheEndAfterExitAndACreationDoNotWaitForADelay) {
  mbus::testing::RegisteredLibrary library(MBUSKUVX4_PATH);
  ASSERT_TRUE(library.ok());
  Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
  Object pausing = CreateObject("MBusKuvX4.MBusKuvX4.1");
  constexpr int32_t kDelayMs = 6000;
  std::atomic<bool> delayOver{false};
  const auto start = Clock::now();
  std::thread sleeper([&] {
    pausing.Call("APPDelay", {kDelayMs});
    delayOver = true;
  });
  std::this_thread::sleep_for(300ms);  // the delay has begun

  // The end comes 1000 ms after APPExit; the delay does not hold it up.
  control.Call("APPExit");
  EXPECT_TRUE(WaitFor([&] { return control.Get("APPVersion").LongValue() == -1; }, 2500ms));
  const auto before = Clock::now();
  Object again = CreateObject("MBusKuvX4.MBusKuvX4.1");
  EXPECT_LT(Clock::now() - before, 1s);
  EXPECT_NE(again.Get("APPVersion").LongValue(), -1);
  EXPECT_FALSE(delayOver);

  // The delay itself still sleeps its whole time.
  sleeper.join();
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(kDelayMs));
}

}  // namespace
