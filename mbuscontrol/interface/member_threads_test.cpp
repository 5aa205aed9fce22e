// Members called from several threads while the channels' own threads work: port changes
// beside a running command, creations beside a caller, a break and an exit during a command.
// These run under the address and thread sanitizers too.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "mbuscontrol/engine/testing/test_frames.h"
#include "mbuscontrol/interface/testing/line_control.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using testing::LineControl;
using testing::WaitFor;

TEST(MemberThreadsTest, PortReopensBesideARunningCommand) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  std::atomic<bool> stop{false};
  std::thread requester([&] {
    OrvoObjectHandle handle{};
    ControlClassObject()->create_instance(&handle);
    platform::automation::Object mine(handle);
    while (!stop) {
      mine.Call("APPREQUD2", {1});
      WaitFor([&] { return mine.Get("APPReceiveTest").LongValue() != 255 || stop; }, 5s);
    }
  });
  for (int i = 0; i < 40; ++i) {
    line.Control().Call(i % 4 == 3 ? "COMClose" : "COMOpen");
    std::this_thread::sleep_for(5ms);
  }
  stop = true;
  requester.join();
  // Frames cut short by the reopening may leave the line's framing one try behind.
  line.Control().Put("COMRetries", 3);
  line.Control().Call("COMOpen");
  line.Control().Call("APPREQUD2", {1});
  EXPECT_EQ(line.WaitForAnswer(), 3);
}

// A creation waits for the members in progress and joins the old channels' threads; the other
// thread's commands then go to the new channel 0, whose port is closed.
TEST(MemberThreadsTest, CreationBesideACallerSendingCommands) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  std::atomic<bool> stop{false};
  std::atomic<int> answers{0};
  std::thread caller([&] {
    OrvoObjectHandle handle{};
    ControlClassObject()->create_instance(&handle);
    platform::automation::Object mine(handle);
    while (!stop) {
      mine.Call("APPREQUD2", {1});
      if (mine.Get("APPReceiveTest").LongValue() == 255) ++answers;
      mine.Get("APPDeviceIDDec");
      mine.Get("APPRetrieveRawDataHex");
      mine.Call("APPBreak");
    }
  });
  ASSERT_TRUE(WaitFor([&] { return answers > 0; }));
  for (int i = 0; i < 10; ++i) {
    auto next = testing::NewControl();
    next.Call("APPInitCom", {1, 9600});
    std::this_thread::sleep_for(20ms);
  }
  stop = true;
  caller.join();
  EXPECT_NE(MBusChannelObjects[0], nullptr);
  EXPECT_EQ(MBusChannelObjects[1], nullptr);
}

TEST(MemberThreadsTest, BreakEndsARequestThatWouldRetryLong) {
  LineControl line;
  auto& control = line.Control();
  control.Put("COMRetries", 999);
  control.Call("APPREQUD2", {9});  // no slave answers
  ASSERT_TRUE(WaitFor([&] { return control.Get("APPRetry").LongValue() >= 2; }));
  control.Call("APPBreak");
  EXPECT_EQ(line.WaitForAnswer(3s), 4);
  EXPECT_EQ(control.Get("APPRetry").LongValue(), 1);
  control.Call("APPBreak");  // nothing runs: nothing to give up
  EXPECT_EQ(MBusChannelObjects[0]->listenBreakFlag, 0);
}

// The end after APPExit joins the threads of a channel that still works on a command; members
// then do nothing until the next creation.
TEST(MemberThreadsTest, ExitDuringACommand) {
  LineControl line;
  auto& control = line.Control();
  control.Put("COMRetries", 999);
  control.Call("APPREQUD2", {9});
  control.Call("APPExit");
  ASSERT_TRUE(WaitFor([&] { return control.Get("APPVersion").LongValue() == -1; }));
  control.Call("APPREQUD2", {9});
  control.Call("COMOpen");
  control.Call("APPSelect", {0, "12345678", "", "", ""});
  EXPECT_EQ(control.Get("APPReceiveTest").LongValue(), -1);
  EXPECT_EQ(control.Get("COMIsOpen").LongValue(), -1);
  auto again = testing::NewControl();
  EXPECT_EQ(again.Get("COMIsOpen").LongValue(), 1);
}

// The getters of a decoded answer run without the server's hold. Beside creations, the end
// after APPExit and the choice of new channels on another thread, each reads the answer whole
// or gives no value, and never a channel that is being destroyed.
TEST(MemberThreadsTest, AnswerGettersBesideCreationsExitsAndNewChannels) {
  // Two records: energy of VIF 05h with 12 (read as 1200 Wh), and a volume of VIF 13h.
  const std::vector<unsigned char> frame =
      testing::VariableDataFrame({0x04, 0x05, 0x0C, 0x00, 0x00, 0x00, 0x02, 0x13, 0x07, 0x00});
  const std::string hex = BytesToHexAsc(frame.data(), frame.size());
  auto control = testing::NewControl();
  std::atomic<bool> stop{false};
  std::atomic<int> whole{0};
  std::thread reader([&] {
    OrvoObjectHandle handle{};
    ControlClassObject()->create_instance(&handle);
    platform::automation::Object mine(handle);
    while (!stop) {
      mine.Call("APPInterpretTelegramHex", {hex});
      const int32_t records = mine.Get("APPDataRecordNumber").LongValue();
      const std::string value = mine.Get("APPValueDec", {1}).StringValue();
      const std::string unit = mine.Get("APPVIBUnitAsc", {1}).StringValue();
      const int32_t function = mine.Get("APPFunctionField", {2}).LongValue();
      EXPECT_TRUE(records == 2 || records == -1) << records;
      EXPECT_TRUE(value == "1200" || value.empty()) << value;
      EXPECT_TRUE(unit == "Wh" || unit.empty()) << unit;
      EXPECT_TRUE(function == 0 || function == -1) << function;
      if (!value.empty()) ++whole;
    }
  });
  ASSERT_TRUE(WaitFor([&] { return whole > 0; }));
  for (int i = 0; i < 12; ++i) {
    auto next = testing::NewControl();  // also ends the APPExit of the round before
    next.Put("APPChannel", 1 + i % 3);
    std::this_thread::sleep_for(5ms);
    next.Put("APPChannel", 0);
    std::this_thread::sleep_for(5ms);
    if (i % 2 == 1) next.Call("APPExit");
  }
  const int before = whole;
  testing::NewControl();
  ASSERT_TRUE(WaitFor([&] { return whole > before; }));
  stop = true;
  reader.join();
}

}  // namespace
}  // namespace mbus
