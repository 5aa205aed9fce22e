// The port members over pseudo-terminals: opening with the stored settings, the logged
// description of APPInitCom, closing, and the layer object each of them puts in place.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "mbuscontrol/interface/testing/line_control.h"

namespace mbus {
namespace {

using testing::LineControl;

TEST(PortMembersTest, InitComLogsTheDescriptionAndItsOpenState) {
  LineControl line(3);
  auto& control = line.Control();
  control.Put("COMRetries", 3);
  control.Call("APPInitCom", {3, 9600});
  EXPECT_EQ(line.NewestLogCommand(), "0||COM3,9600,8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=" +
                                         std::to_string(testing::kWideTimeoutOffset) +
                                         ",TB=4,PartWait,Retries=3,DT=11,HS=0|");
  EXPECT_EQ(line.NewestLogResult(), 0);
  EXPECT_EQ(control.Get("COMPort").LongValue(), 3);
  EXPECT_EQ(control.Get("COMBaudrate").LongValue(), 9600);
  EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 0);

  // A port without a device: the newest entry carries the failure code that COMIsOpen shows.
  control.Call("APPInitCom", {0, 2400});  // port 0 names no device
  const int32_t failed = control.Get("APPIsComOpen").LongValue();
  EXPECT_GE(failed, 2);
  EXPECT_LE(failed, 10);
  EXPECT_EQ(line.NewestLogResult(), failed);
  EXPECT_EQ(line.NewestLogCommand().substr(0, 14), "0||COM0,2400,8");

  control.Put("COMPort", 2);
  control.Call("COMOpen");
  EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 0);
  control.Call("COMClose");
  EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 1);
  control.Call("APPCloseCom");
  EXPECT_EQ(line.NewestLogCommand(), "16|||");
  EXPECT_EQ(line.NewestLogResult(), 0);
}

// COMOpen hands the dead time to the timing as stored and starts with echo option 0; mapping
// large dead times to an echo option is a script's port job, not this member's.
TEST(PortMembersTest, OpenStartsANewLayerWithoutEchoOption) {
  LineControl line;
  auto& control = line.Control();
  control.Put("COMEchoOption", 1);
  control.Put("COMDeadtime", 1001);
  control.Call("COMOpen");
  EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 0);
  EXPECT_EQ(control.Get("COMEchoOption").LongValue(), 0);
  EXPECT_EQ(control.Get("COMDeadtime").LongValue(), 1001);
}

// A slave may answer 11 bit times after the request (4.6 ms at 2400 baud), well inside the time
// in which echo option 0 reads the level converter's echo back. Whether the converter echoes the
// request or not, the answer is received under every echo option.
TEST(PortMembersTest, EarlyAnswersAreReceivedUnderEveryEchoOption) {
  using namespace std::chrono_literals;
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto& control = line.Control();
  control.Call("APPInitCom", {1, 2400});
  ASSERT_EQ(control.Get("COMIsOpen").LongValue(), 0);
  for (int option = 0; option <= 2; ++option) {
    control.Put("COMEchoOption", option);
    for (bool echo : {false, true}) {
      line.Line().SetEcho(echo);
      for (auto delay : {0ms, 3ms, 6ms}) {
        line.Line().SetAnswerDelay(delay);
        control.Call("APPREQUD2", {1});
        EXPECT_EQ(line.WaitForAnswer(), 3)
            << "option " << option << " echo " << echo << " after " << delay.count() << " ms";
        EXPECT_EQ(control.Get("APPDeviceIDDec").LongValue(), 11490378);
      }
    }
  }
}

// Open copies all five modem settings of the channel into the new layer object; close leaves the
// telegram time-out at the new object's own default.
TEST(PortMembersTest, OpenAndCloseCopyTheChannelsModemSettings) {
  LineControl line;
  MBChannel& channel = *MBusChannelObjects[0];
  channel.TELAdditionalTelegramTimeout = 1234;
  channel.TELConnectTimeout = 77;
  line.Control().Call("COMOpen");
  {
    MBusLockGuard lock(MBusLockLayer);
    EXPECT_EQ(channel.layer->additionalTelegramTimeout, 1234);
    EXPECT_EQ(channel.layer->connectTimeout, 77);
  }
  line.Control().Call("COMClose");
  MBusLockGuard lock(MBusLockLayer);
  EXPECT_EQ(channel.layer->additionalTelegramTimeout, MBLayer7::kDefaultAdditionalTelegramTimeout);
  EXPECT_EQ(channel.layer->connectTimeout, 77);
}

}  // namespace
}  // namespace mbus
