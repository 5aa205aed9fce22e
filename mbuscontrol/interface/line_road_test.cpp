// The four-channel server library created by ProgID through the registry file, driving an
// M-Bus line on a pseudo-terminal as a container does: open the port, request, poll, read.
#include <gtest/gtest.h>

#include <chrono>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/answer_window.h"
#include "mbuscontrol/interface/testing/registered_library.h"
#include "platform/automation/create_object.h"

namespace {

using platform::automation::CreateObject;
using platform::automation::Object;

TEST(LineRoadTest, RequestThroughTheFourChannelLibrary) {
  mbus::testing::RegisteredLibrary library(MBUSKUVX4_PATH);
  ASSERT_TRUE(library.ok());

  mbus::testing::ChannelLines lines(3);
  lines.Line(2).AddSlave(mbus::testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  {
    Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
    control.Put("COMTimeoutOffset", mbus::testing::kWideTimeoutOffset);
    control.Call("APPInitCom", {3, 9600});
    ASSERT_EQ(control.Get("COMIsOpen").LongValue(), 0);
    control.Call("APPREQUD2", {1});
    EXPECT_EQ(control.Get("APPReceiveTest").LongValue(), 255);
    ASSERT_TRUE(
        mbus::testing::WaitFor([&] { return control.Get("APPReceiveTest").LongValue() != 255; }));
    EXPECT_EQ(control.Get("APPReceiveTest").LongValue(), 3);
    EXPECT_EQ(control.Get("APPDeviceIDDec").LongValue(), 11490378);
    EXPECT_EQ(control.Get("APPManufacturerIDAsc").StringValue(), "ACW");
    EXPECT_EQ(control.Get("APPAField").LongValue(), 1);
    control.Call("APPCloseCom");
    EXPECT_EQ(control.Get("COMIsOpen").LongValue(), 1);
  }
}

}  // namespace
