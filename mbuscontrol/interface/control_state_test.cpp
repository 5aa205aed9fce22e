// The server's process-wide state: what a class-object request resets and keeps, the channel
// choice, APPExit, and creation while another thread calls members.
#include "mbuscontrol/interface/control_state.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/test_frames.h"
#include "mbuscontrol/interface/testing/control_session.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

using platform::automation::Object;

// Each test builds its controls through the shared process-wide state, so what one test leaves
// behind is seen by the next.
class ControlStateTest : public ::testing::Test {
 protected:
  // Keys survive a class-object request (see the first test), so only this explicit reset keeps a
  // key set in one test from reaching the next.
  void TearDown() override { ResetMBusKeys(); }
};

// A second creation runs the class-object request on state that both objects share, so the first
// object sees the reset too.
TEST_F(ControlStateTest, ASecondCreationResetsChannelsAndOptionsButKeepsKeys) {
  Object first = testing::NewControl();
  first.Put("APPChannel", 5);
  ASSERT_EQ(first.Get("APPChannel").LongValue(), 5);
  first.Put("OPTDESKey", "0011223344556677");
  first.Put("APPDebugFileName", "/tmp/mbus-debug.log");
  first.Put("OPXBreakOption", 2);

  Object second = testing::NewControl();
  // Channel 5 was current; the reset destroys every channel and makes the new channel 0 current,
  // so APPChannel reads 0 through the first object as well.
  EXPECT_EQ(first.Get("APPChannel").LongValue(), 0);
  EXPECT_EQ(MBusChannelObjects[5], nullptr);
  EXPECT_NE(MBusChannelObjects[0], nullptr);
  EXPECT_EQ(first.Get("OPXBreakOption").LongValue(), 0);
  EXPECT_EQ(second.Get("OPTDESKey").StringValue(), "0011223344556677");
  EXPECT_EQ(second.Get("APPDebugFileName").StringValue(), "/tmp/mbus-debug.log");
}

TEST_F(ControlStateTest, ChannelSelectionStaysWithinTheBuildsChannels) {
  Object control = testing::NewControl();
  control.Put("APPChannel", kMBusChannelCount - 1);
  EXPECT_EQ(control.Get("APPChannel").LongValue(), kMBusChannelCount - 1);
  // Both kMBusChannelCount and -1 lie outside 0 to kMBusChannelCount - 1; the test expects each
  // Put to be ignored, leaving the last valid channel current.
  control.Put("APPChannel", kMBusChannelCount);
  control.Put("APPChannel", -1);
  EXPECT_EQ(control.Get("APPChannel").LongValue(), kMBusChannelCount - 1);
  // Each channel has its own answer.
  control.Call("APPInterpretTelegramHex", {"E5"});
  // The E5 answer was given to the last channel only, so channel 0 still reads 4 here.
  control.Put("APPChannel", 0);
  EXPECT_EQ(control.Get("APPReceiveTest").LongValue(), 4);
}

TEST_F(ControlStateTest, DebugFileNameLongerThanTheStoreIsRefused) {
  Object control = testing::NewControl();
  const std::string fits(kMBusDebugFileNameMax, 'a');
  control.Put("APPDebugFileName", fits);
  EXPECT_EQ(control.Get("APPDebugFileName").StringValue(), fits);
  // One character over kMBusDebugFileNameMax is refused and the previous name stays, so no
  // truncated name is stored.
  control.Put("APPDebugFileName", fits + "b");
  EXPECT_EQ(control.Get("APPDebugFileName").StringValue(), fits);
  // "ä" takes two bytes in UTF-8; the test expects them to be stored unchanged.
  control.Put("APPDebugFileName", "ä.log");  // UTF-8 file names stay as they are
  EXPECT_EQ(control.Get("APPDebugFileName").StringValue(), "ä.log");
}

TEST_F(ControlStateTest, PortSettingsAreKeptPerChannel) {
  Object control = testing::NewControl();
  EXPECT_EQ(control.Get("COMBaudrate").LongValue(), 2400);
  EXPECT_EQ(control.Get("COMPort").LongValue(), 2);
  EXPECT_EQ(control.Get("COMTimeoutParam").LongValue(), 2);
  control.Put("COMBaudrate", 9600);
  control.Put("COMRetries", -5);  // stored without a check
  // The test expects a timeout parameter of 0 to be taken and 3 to be refused, so the read-back
  // below is 0.
  control.Put("COMTimeoutParam", 0);
  control.Put("COMTimeoutParam", 3);
  EXPECT_EQ(control.Get("COMRetries").LongValue(), -5);
  EXPECT_EQ(control.Get("COMTimeoutParam").LongValue(), 0);
  // Channel 1 starts with its own defaults (2400 baud), and switching back shows that channel 0
  // kept 9600.
  control.Put("APPChannel", 1);
  EXPECT_EQ(control.Get("COMBaudrate").LongValue(), 2400);
  control.Put("APPChannel", 0);
  EXPECT_EQ(control.Get("COMBaudrate").LongValue(), 9600);
  EXPECT_EQ(control.Get("APPRetry").LongValue(), 1);
  control.Call("APPBreak");  // no command runs: nothing to give up
  EXPECT_EQ(MBusChannelObjects[0]->listenBreakFlag, 0);
}

TEST_F(ControlStateTest, EchoOptionTakesZeroToTwo) {
  Object control = testing::NewControl();
  control.Put("COMEchoOption", 2);
  EXPECT_EQ(control.Get("COMEchoOption").LongValue(), 2);
  // Unlike the refused timeout, an out-of-range echo option is stored as 0 instead of keeping the
  // previous 2.
  control.Put("COMEchoOption", 5);
  EXPECT_EQ(control.Get("COMEchoOption").LongValue(), 0);
}

TEST_F(ControlStateTest, AfterAPPExitMembersDoNothingUntilTheNextCreation) {
  Object control = testing::NewControl();
  control.Call("APPExit");
  // APPExit only schedules the end 1000 ms ahead, so members still answer right after the call.
  EXPECT_EQ(control.Get("APPVersion").LongValue(), 130);  // the end comes a second later
  // The end runs on its own thread, so the test polls for up to 20 s until APPVersion reports -1
  // instead of waiting a fixed time.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (control.Get("APPVersion").LongValue() != -1 &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(control.Get("APPVersion").LongValue(), -1);
  // With the server ended, every member does nothing: the conversion gives the empty text, and the
  // interpret and the channel choice that follow change nothing.
  EXPECT_EQ(control.Get("APPDateToHexAsc", {"01.02.2005"}).StringValue(), "");
  control.Call("APPInterpretTelegramHex", {"E5"});
  control.Put("APPChannel", 2);
  EXPECT_EQ(control.Get("APPChannel").LongValue(), -1);
  // ExitInstance marks the locks gone; a new creation below counts them as created again and
  // restores members.
  EXPECT_EQ(MBusLocksReady, 0);

  Object again = testing::NewControl();
  EXPECT_EQ(again.Get("APPVersion").LongValue(), 130);
}

// A member that calls others on its own thread goes on while a creation waits for it.
TEST_F(ControlStateTest, AMemberReentersWhileACreationWaits) {
  Object control = testing::NewControl();
  std::atomic<bool> created{false};
  std::thread creator;
  {
    // The outer scope holds the server on this thread, so the creator's ResetForClassObject has to
    // wait until the block ends.
    MemberScope outer;
    creator = std::thread([&] {
      ResetForClassObject();
      created = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // let the creation wait
    EXPECT_FALSE(created);
    // The inner scope is not outermost, so it takes no new hold; waiting behind the pending
    // creation here would deadlock the thread that the creation itself waits on.
    MemberScope inner;  // must not wait behind the creation
    EXPECT_TRUE(inner.active());
  }
  // Leaving the block drops the outer hold, and only then can the creation finish.
  creator.join();
  EXPECT_TRUE(created);
}

TEST_F(ControlStateTest, CreationWaitsForMembersRunningOnOtherThreads) {
  Object control = testing::NewControl();
  const std::vector<unsigned char> frame =
      mbus::testing::VariableDataFrame({0x04, 0x05, 1, 0, 0, 0});
  const std::string hex = BytesToHexAsc(frame.data(), frame.size());
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  // A second thread keeps interpreting one record and reading it back while the main thread
  // creates controls and so resets every channel.
  std::thread caller([&] {
    OrvoObjectHandle handle{};
    ControlClassObject()->create_instance(&handle);
    Object mine(handle);
    while (!stop) {
      mine.Call("APPInterpretTelegramHex", {hex});
      const int32_t records = mine.Get("APPDataRecordNumber").LongValue();
      const std::string vib = mine.Get("APPVIBAsc", {1}).StringValue();
      // Between the calls a reset may have cleared the answer; never a half one.
      if (records != 1 && records != -1) ++bad;
      if (!vib.empty() && vib != "Energy [Wh]") ++bad;
    }
  });
  // Each creation destroys and rebuilds the channels, and choosing channel 3 builds another one,
  // 30 times over, all while the caller thread runs.
  for (int i = 0; i < 30; ++i) {
    Object next = testing::NewControl();
    next.Put("APPChannel", 3);
  }
  stop = true;
  caller.join();
  EXPECT_EQ(bad, 0);
}

}  // namespace
}  // namespace mbus
