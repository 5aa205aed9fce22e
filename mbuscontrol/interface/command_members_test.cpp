// The request, send and select members over a pseudo-terminal to an M-Bus line: the frames the
// line hears, the log texts, and the answer as the container polls and reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/interface/testing/line_control.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

using platform::vb::Variant;
using testing::LineControl;

// CI and data of a long frame as hexadecimal digits; the whole frame for any other.
std::string FrameBody(const std::string& frame) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(frame.data());
  if (frame.size() > 8 && bytes[0] == 0x68) return BytesToHexAsc(bytes + 6, frame.size() - 8);
  return BytesToHexAsc(bytes, frame.size());
}

TEST(CommandMembersTest, RequestReadsBusyThenTheSlavesAnswer) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto& control = line.Control();
  control.Put("lngLanguage", 1);
  control.Call("APPREQUD2", {1});
  EXPECT_EQ(control.Get("APPReceiveTest").LongValue(), 255);
  ASSERT_EQ(line.WaitForAnswer(), 3);
  EXPECT_EQ(line.NewestLogCommand(), "5|1||");
  EXPECT_EQ(line.NewestLogResult(), 3);
  EXPECT_EQ(testing::HeardCFields(line.Line()), std::vector<unsigned char>{0x7B});

  // The answer as published for this meter.
  EXPECT_EQ(control.Get("APPAField").LongValue(), 1);
  EXPECT_EQ(control.Get("APPCIField").LongValue(), 0x72);
  EXPECT_EQ(control.Get("APPDeviceIDDec").LongValue(), 11490378);
  EXPECT_EQ(control.Get("APPManufacturerIDAsc").StringValue(), "ACW");
  EXPECT_EQ(control.Get("APPGenerationNo").LongValue(), 14);
  EXPECT_GE(control.Get("APPDataRecordNumber").LongValue(), 2);
  EXPECT_EQ(control.Get("APPValueDec", {2}).StringValue(), "54321");
  const std::string raw = control.Get("APPRetrieveRawDataHex").StringValue();
  EXPECT_EQ(raw.substr(0, 2), "03");
  EXPECT_EQ(raw.substr(6, 6), "080172");  // C, A and CI of the answer
  EXPECT_EQ(control.Get("APPRetry").LongValue(), 1);
}

// Raw sends carry whole frames of the caller's making; the answer comes back as for a request.
TEST(CommandMembersTest, RawSendsGoOutAsGiven) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto& control = line.Control();
  control.Call("APPSendHex", {"105B015C16"});
  EXPECT_EQ(line.WaitForAnswer(), 3);
  EXPECT_EQ(line.NewestLogCommand(), "13|||10 5B 01 5C 16 ");
  control.Call("APPSendDec", {"016091001092022"});
  EXPECT_EQ(line.WaitForAnswer(), 3);
  EXPECT_EQ(line.NewestLogCommand(), "13|||016 091 001 092 022 ");
  control.Call("APPSendHexNoReceive", {"105B015C16"});
  EXPECT_EQ(line.WaitForAnswer(), 4);  // the answer is taken as nothing
  // The command ends without waiting for the line: its thread may read the frame later.
  ASSERT_TRUE(line.WaitForFramesHeard(2));
  EXPECT_EQ(line.Line().FramesHeard().size(), 3u);
}

// Calls method `name` with the arguments of a table row.
void CallWith(platform::automation::Object& control, const char* name,
              const std::vector<Variant>& a) {
  switch (a.size()) {
    case 0:
      control.Call(name);
      break;
    case 1:
      control.Call(name, {a[0]});
      break;
    case 2:
      control.Call(name, {a[0], a[1]});
      break;
    case 3:
      control.Call(name, {a[0], a[1], a[2]});
      break;
    case 5:
      control.Call(name, {a[0], a[1], a[2], a[3], a[4]});
      break;
    default:
      control.Call(name, {a[0], a[1], a[2], a[3], a[4], a[5]});
      break;
  }
}

struct FrameCase {
  const char* member;
  std::vector<Variant> args;
  const char* log;   // the command text
  const char* body;  // CI and data of the long frame, or the whole frame
};

// Each member's frame as the line hears it, and its log text.
TEST(CommandMembersTest, FramesAndLogTexts) {
  const std::vector<FrameCase> cases = {
      {"APPSNDNKE", {263}, "3|263||", "1040074716"},  // the frame carries the low byte
      {"APPDeSelect", {}, "20|||", "1040FD3D16"},
      {"APPSNDUDHex", {5, "51"}, "7|5||51 ", "51"},
      {"APPSNDUDHex", {5, "51 00g0102"}, "7|5||51 01 02 ", "510102"},
      {"APPSNDUDDec", {5, "081300"}, "7|5||081 300 ", "512C"},
      {"APPSelect",
       {2, "12345678", "", "", ""},
       "8||Standard2: 12345678,FFFF,FF,FF|",
       "5178563412FFFFFFFF"},
      {"APPSelect",
       {1, "12345678", "", "", ""},
       "8||Standard1: 12345678,FFFF,FF,FF|",
       "5612345678FFFFFFFF"},
      {"APPSelect",
       {0, "12345678", "1938", "01", "02"},
       "8||Standard: 12345678,FFFF,FF,FF|",
       "5278563412FFFFFFFF"},
      {"APPSelect",
       {3, "12x45678", "abcd", "1", "02"},
       "8||Standard3: 12FF5678,ABCD,1F,02|",
       "5512FF5678ABCD1F02"},
      {"APPSelectFab",
       {0, "12345678", "1938", "01", "02", "00000001"},
       "8||Standard: 12345678,1938,01,02,00000001|",
       "5278563412381901020C7801000000"},
      {"APPSelectPrim",
       {0, "12345678", "1938", "01", "02", 300},
       "8||Standard: 12345678,FFFF,FF,FF,FD|",
       "5278563412FFFFFFFF017AFD"},
      {"APPSelectPrim",
       {1, "12345678", "4024", "01", "02", 17},
       "8||Standard1: 12345678,4024,01,02,11|",
       "56123456784024010201 7A11"},
      {"APPSelectSp",
       {2, "12345678", "4024", "01", "02", "A1B2C3D4E5F6"},
       "8||Standard2: 12345678,4024,01,02,A1B2C3D4E5F6|",
       "5178563412244001 02A1B2C3D4E5F6"},
      {"APPSelectCustom",
       {0, "", ""},
       "9||Customer: FFFFFFFFFFFF|",
       "52FFFFFFFFFFFFFFFF06FD10FFFFFFFFFFFF"},
      {"APPSelectCustom",
       {1, "123456789012", "A"},
       "9||Customer1: 123456789012,AFFFFFFFFFFF|",
       "56FFFFFFFFFFFFFFFF06FD111290785634 1206FD10FFFFFFFFFFAF"},
  };
  LineControl line;
  // No slave answers here: the usual short window keeps the table quick.
  line.ReopenWithTimeoutOffset(testing::kShortTimeoutOffset);
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " " + c.log);
    const std::size_t heard = line.Line().FramesHeard().size();
    CallWith(line.Control(), c.member, c.args);
    line.WaitForAnswer();
    EXPECT_EQ(line.NewestLogCommand(), c.log);
    // The silence may end the command before the line's thread has read the frame.
    ASSERT_TRUE(line.WaitForFramesHeard(heard));
    const std::vector<std::string> frames = line.Line().FramesHeard();
    std::string body = c.body;
    body.erase(std::remove(body.begin(), body.end(), ' '), body.end());
    EXPECT_EQ(FrameBody(frames[heard]), body);
  }
}

}  // namespace
}  // namespace mbus
