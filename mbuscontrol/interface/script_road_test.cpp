// Scripts and the slave search as a container drives them: the four-channel library created by
// ProgID through the registry file, an M-Bus line with two meters on a pseudo-terminal.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/answer_window.h"
#include "mbuscontrol/interface/testing/registered_library.h"
#include "platform/automation/create_object.h"

namespace {

using namespace std::chrono_literals;
using platform::automation::CreateObject;
using platform::automation::Object;

TEST(ScriptRoadTest, ScriptAndPrimarySearchThroughTheFourChannelLibrary) {
  mbus::testing::RegisteredLibrary library(MBUSKUVX4_PATH);
  ASSERT_TRUE(library.ok());

  mbus::testing::ChannelLines lines(1);
  lines.Line(0).AddSlave(mbus::testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  lines.Line(0).AddSlave(mbus::testing::TelegramSlave("LGB_G350", 5));
  lines.Line(0).SetAnswerDelay(20ms);
  {
    Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
    const auto ended = [&] { return control.Get("SCRStatus").LongValue() == 0; };
    // The port record has the form of the logged port description, with the wide answer
    // window; one try a request keeps the search over the silent addresses short.
    control.Call("SCRExecute", {"0||COM1,9600,8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=" +
                                std::to_string(mbus::testing::kWideTimeoutOffset) +
                                ",TB=4,PartWait,Retries=1,DT=11,HS=0|\r\n3|5||\r\n5|5||\r\n"});
    ASSERT_TRUE(mbus::testing::WaitFor(ended));
    EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 0);
    EXPECT_EQ(control.Get("APPReceiveTest").LongValue(), 3);
    EXPECT_EQ(control.Get("APPManufacturerIDAsc").StringValue(), "LGB");
    EXPECT_EQ(control.Get("APPAField").LongValue(), 5);

    // The search waits out the window at each of its silent addresses: the usual short one.
    control.Put("COMTimeoutOffset", mbus::testing::kShortTimeoutOffset);
    control.Call("COMOpen");
    control.Call("SCRSlaveSearchPrimary");
    ASSERT_TRUE(mbus::testing::WaitFor(ended, 120s));
    const std::string dec = control.Get("SCRRetrieveSlaveListDec").StringValue();
    const std::string hex = control.Get("SCRRetrieveSlaveListHex").StringValue();
    ASSERT_EQ(dec.size(), 102u) << dec;
    EXPECT_EQ(dec.substr(0, 51), "00111490378ACW01422FFFFFFFFFFFFFFFFFFFFFFFF11490378");
    EXPECT_EQ(hex.substr(0, 51), "00111490378ACW01416FFFFFFFFFFFFFFFFFFFFFFFF11490378");
    EXPECT_EQ(dec.substr(51), "00512082058LGB06403FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    EXPECT_EQ(hex.substr(51), "00512082058LGB06403FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
    EXPECT_EQ(control.Get("SCRRetrieveSlaveListHex1", {0}).StringValue(), hex);
    EXPECT_EQ(control.Get("SCRRetrieveSlaveListHex1", {1}).StringValue(), "");
    control.Call("APPCloseCom");
  }
}

}  // namespace
