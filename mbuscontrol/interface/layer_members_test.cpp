// The layer pass-through members: the raw send buffer and its count, and single frames sent on
// layer 2 over a pseudo-terminal to an M-Bus line, with the results read back raw.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/control_session.h"
#include "mbuscontrol/interface/testing/line_control.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

using platform::automation::Object;

std::string SendBytes(Object& control, int count) {
  std::string hex;
  for (int i = 0; i < count; ++i) {
    hex += ByteToHexAsc(static_cast<unsigned char>(control.Get("ML1SendBuffer", {i}).LongValue()));
  }
  return hex;
}

TEST(LayerMembersTest, SendBufferAndCount) {
  Object control = testing::NewControl();
  EXPECT_EQ(control.Get("ML1SendBuffer", {6144}).LongValue(), -1);
  EXPECT_EQ(control.Get("ML1SendBuffer", {-1}).LongValue(), -1);
  control.Put("ML1SendBuffer", 0x1AB, {6143});
  EXPECT_EQ(control.Get("ML1SendBuffer", {6143}).LongValue(), 0xAB);

  // Each put writes from index 0 on: an odd last character and a pair with a character outside
  // "0".."f" (48 to 102) give no byte.
  struct Case {
    const char* text;
    const char* buffer;  // the first five bytes afterwards
  };
  const std::vector<Case> cases = {
      {"105BFE5916", "105BFE5916"},
      {"A1B2C", "A1B2FE5916"},
      {"g1C3", "C3B2FE5916"},  // "g" lies above "f"
      {"", "C3B2FE5916"},
  };
  control.Put("ML1SendByteNum", 5);
  for (const Case& c : cases) {
    control.Put("ML1SendBufferStr", c.text);
    EXPECT_EQ(SendBytes(control, 5), c.buffer) << c.text;
    EXPECT_EQ(control.Get("ML1SendBufferStr").StringValue(), c.buffer) << c.text;
  }
  control.Put("ML1SendByteNum", 6145);
  control.Put("ML1SendByteNum", -1);
  EXPECT_EQ(control.Get("ML1SendByteNum").LongValue(), 5);
  control.Put("ML1SendByteNum", 0);
  EXPECT_EQ(control.Get("ML1SendBufferStr").StringValue(), "");
  EXPECT_EQ(control.Get("ML1ReceiveBuffer", {0x10001}).StringValue(), "");
  EXPECT_EQ(control.Get("ML1ReceiveBuffer", {-1}).StringValue(), "");
  EXPECT_EQ(control.Get("ML1IsTransmitActive").LongValue(), 0);
}

class LayerLineTest : public ::testing::Test {
 protected:
  void SetUp() override { line_.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1)); }
  // Polls ML2ReceiveTelegram until the listen thread has the result.
  int32_t WaitForResult() {
    int32_t code = 255;
    testing::WaitFor(
        [&] { return (code = control_.Get("ML2ReceiveTelegram").LongValue()) != 255; });
    return code;
  }
  // Calls the send member until the result is no time-out, at most three times: the
  // pass-through members repeat nothing, and a busy machine may miss the answer window.
  int32_t SendUntilAnswered(const char* member, std::initializer_list<platform::vb::Variant> args) {
    int32_t code = 4;
    for (int attempt = 0; attempt < 3 && code == 4; ++attempt) {
      control_.Call(member, args);
      code = WaitForResult();
    }
    return code;
  }
  std::string LastFrameHeard() {
    const std::vector<std::string> frames = line_.Line().FramesHeard();
    if (frames.empty()) return "";
    const std::string& f = frames.back();
    return BytesToHexAsc(reinterpret_cast<const unsigned char*>(f.data()), f.size());
  }
  testing::LineControl line_;
  Object& control_ = line_.Control();
};

TEST_F(LayerLineTest, ShortFrameRequestWithoutJobLogic) {
  const int32_t entries = control_.Get("LOGUpperBound").LongValue();
  control_.Call("ML2SendShortFrame", {0x5B, 0x101});
  EXPECT_EQ(control_.Get("ML2ReceiveTelegram").LongValue(), 255);
  if (WaitForResult() != 3) {
    ASSERT_EQ(SendUntilAnswered("ML2SendShortFrame", {0x5B, 0x101}), 3);
  }
  const int32_t c = control_.Get("ML2GetLastCField").LongValue();
  EXPECT_TRUE(c == 0x5B || c == 0x7B) << c;  // the C field carries the address's FCB
  const unsigned char frame[] = {0x10, static_cast<unsigned char>(c), 0x01,
                                 static_cast<unsigned char>(c + 1), 0x16};
  EXPECT_EQ(LastFrameHeard(), BytesToHexAsc(frame, 5));
  const std::string data = control_.Get("ML2Data").StringValue();
  EXPECT_EQ(data.size(), 2u * control_.Get("ML2DataLen").LongValue());
  EXPECT_EQ(control_.Get("APPRetrieveRawDataHex").StringValue().substr(12), data);
  EXPECT_EQ(control_.Get("ML2ReceivedSomething").LongValue(), 1);
  EXPECT_EQ(control_.Get("LOGUpperBound").LongValue(), entries);  // no log entry
}

TEST_F(LayerLineTest, AcknowledgementAndRawFrames) {
  ASSERT_EQ(SendUntilAnswered("ML2SendShortFrame", {0x40, 1}), 0);  // SND_NKE, answered by E5
  EXPECT_EQ(control_.Get("ML1ReceiveBuffer", {0}).StringValue(), "E5");
  EXPECT_EQ(control_.Get("APPCField").LongValue(), -1);
  EXPECT_EQ(control_.Get("ML2GetLastCField").LongValue(), 0x40);

  ASSERT_EQ(SendUntilAnswered("ML2SendHex", {"105b015c16"}), 3);
  EXPECT_EQ(LastFrameHeard(), "105B015C16");
  EXPECT_EQ(control_.Get("APPCField").LongValue(), 0x08);
  EXPECT_EQ(control_.Get("ML1ReceiveBuffer", {4}).StringValue().substr(0, 2), "68");

  ASSERT_EQ(SendUntilAnswered("ML2SendLongFrame", {0x53, 1, 0x51, "0102"}), 0);
  const unsigned char c = static_cast<unsigned char>(control_.Get("ML2GetLastCField").LongValue());
  const unsigned char long_frame[] = {0x68, 0x05, 0x05, 0x68, c,
                                      0x01, 0x51, 0x01, 0x02, static_cast<unsigned char>(c + 0x55),
                                      0x16};
  EXPECT_EQ(LastFrameHeard(), BytesToHexAsc(long_frame, sizeof long_frame));
}

}  // namespace
}  // namespace mbus
