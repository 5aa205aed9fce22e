// The four-channel library created by ProgID, read as a container reads a whole answer: the
// cooked text of the last answer, the same answer from the telegram log, and single frames of
// the layer pass-through members.
#include <gtest/gtest.h>

#include <string>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/answer_window.h"
#include "mbuscontrol/interface/testing/registered_library.h"
#include "platform/automation/create_object.h"

namespace {

using platform::automation::CreateObject;
using platform::automation::Object;

TEST(LogRoadTest, CookedAnswerAndItsLogEntryThroughTheLibrary) {
  mbus::testing::RegisteredLibrary library(MBUSKUVX4_PATH);
  ASSERT_TRUE(library.ok());

  mbus::testing::ChannelLines lines(1);
  lines.Line(0).AddSlave(mbus::testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  {
    Object control = CreateObject("MBusKuvX4.MBusKuvX4.1");
    control.Put("LOGMaxEntries", 5);
    control.Put("COMTimeoutOffset", mbus::testing::kWideTimeoutOffset);
    control.Call("APPInitCom", {1, 9600});
    control.Call("APPREQUD2", {1});
    const auto answered = [&](const char* member) {
      int32_t code = 255;
      mbus::testing::WaitFor([&] { return (code = control.Get(member).LongValue()) != 255; });
      return code;
    };
    ASSERT_EQ(answered("APPReceiveTest"), 3);
    const std::string cooked = control.Get("APPRetrieveCookedDataDec").StringValue();
    // Receive code 3, then C 08h, A 1, CI 72h after the long-frame type and the flag; the
    // ident 11490378 and the manufacturer follow.
    EXPECT_EQ(cooked.substr(0, 3), "003");
    EXPECT_EQ(cooked.substr(9, 9), "008001114");
    EXPECT_EQ(cooked.substr(18, 11), "11490378ACW");
    // Entry 0 is the port opening ("0||COM1,..." with its result 0), entry 1 the request.
    const std::string entry = control.Get("LOGRetrieveCookedDataDec", {1, 0}).StringValue();
    ASSERT_EQ(entry.substr(0, 6), "5|1|||");
    EXPECT_EQ(entry.substr(6 + 14 + 1), cooked);
    EXPECT_EQ(control.Get("LOGRetrieveRawDataDec", {0, 0}).StringValue().substr(0, 2), "0|");

    control.Put("ML1SendBufferStr", "105B015C16");
    control.Put("ML1SendByteNum", 5);
    EXPECT_EQ(control.Get("ML1SendBufferStr").StringValue(), "105B015C16");
    control.Call("ML2SendShortFrame", {0x40, 1});
    ASSERT_EQ(answered("ML2ReceiveTelegram"), 0);
    EXPECT_EQ(control.Get("ML1ReceiveBuffer", {0}).StringValue(), "E5");
    EXPECT_EQ(control.Get("LOGUpperBound").LongValue(), 1);  // the pass-through logs nothing
    control.Call("APPCloseCom");
  }
}

}  // namespace
