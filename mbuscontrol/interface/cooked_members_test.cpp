// The cooked texts of an answer given to the interpret member: the header fields by position,
// the record blocks of the four variants in both radixes, and the guards of the members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/interface/testing/control_session.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// A long frame 68 L L 68 C A CI <user data> CS 16 as hexadecimal text.
std::string LongFrame(unsigned char c, unsigned char a, unsigned char ci,
                      const std::vector<unsigned char>& data) {
  std::vector<unsigned char> body = {c, a, ci};
  body.insert(body.end(), data.begin(), data.end());
  unsigned char sum = 0;
  for (unsigned char b : body) sum = static_cast<unsigned char>(sum + b);
  std::vector<unsigned char> frame = {0x68, static_cast<unsigned char>(body.size()),
                                      static_cast<unsigned char>(body.size()), 0x68};
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(sum);
  frame.push_back(0x16);
  return BytesToHexAsc(frame.data(), frame.size());
}

// Ident 12345678, manufacturer ACW, version 1, medium 4 (heat), access number 7, status 0,
// signature 1234h, then four records: a volume of storage 1 and tariff 2, a flow temperature
// (unit class with factor 0.01), a manufacturer-specific unit (no class) and a special record
// with the bytes 01 AB FF and no VIB.
const std::vector<unsigned char> kHeader = {0x78, 0x56, 0x34, 0x12, 0x77, 0x04,
                                            0x01, 0x04, 0x07, 0x00, 0x34, 0x12};
const std::vector<unsigned char> kRecords = {
    0xC4, 0x20, 0x13, 0x39, 0x30, 0x00, 0x00,  // INT4, storage 1, tariff 2, Volume [l]
    0x02, 0x59, 0x39, 0x30,                    // INT2 Flow Temperature 10 [m°C], 12345
    0x02, 0xFF, 0x01, 0x39, 0x30,              // INT2 manufacturer specific, 12345
    0x0F, 0x01, 0xAB, 0xFF};                   // special: bytes to the end

std::string Frame(const std::vector<unsigned char>& records) {
  std::vector<unsigned char> data = kHeader;
  data.insert(data.end(), records.begin(), records.end());
  return LongFrame(0x08, 0x05, 0x72, data);
}

class CookedMembersTest : public ::testing::Test {
 protected:
  void SetUp() override { MBusLanguage = 0; }
  void TearDown() override { MBusLanguage = 0; }
  platform::automation::Object control_ = testing::NewControl();
};

TEST_F(CookedMembersTest, NothingBeforeTheFirstAnswer) {
  for (const char* member :
       {"APPRetrieveCookedDataDec", "APPRetrieveCookedDataHex", "APPRetrieveCookedDataDec2",
        "APPRetrieveCookedDataHex2", "APPRetrieveCookedDataDec3", "APPRetrieveCookedDataHex3",
        "APPRetrieveCookedDataDec4", "APPRetrieveCookedDataHex4"}) {
    EXPECT_EQ(control_.Get(member).StringValue(), "") << member;
  }
}

TEST_F(CookedMembersTest, HeaderFieldsByPosition) {
  control_.Call("APPInterpretTelegramHex", {Frame({})});
  ASSERT_EQ(control_.Get("APPReceiveTest").LongValue(), 3);
  const std::string medium = control_.Get("APPMediumAsc").StringValue();
  ASSERT_FALSE(medium.empty());
  const unsigned char frame_type = control_.Get("APPLongFrameType").LongValue() & 0xFF;
  // Receive code, long-frame type, received something, C, A, CI; the ident in hexadecimal
  // digits in both radixes; manufacturer, version, access number, status; the signature as
  // five decimal or four hexadecimal digits; the medium. No record follows the medium text.
  const std::string dec = control_.Get("APPRetrieveCookedDataDec").StringValue();
  EXPECT_EQ(dec, "003" + ByteToDecAsc(frame_type) + "001" + "008005114" + "12345678" + "ACW" +
                     "001007000" + "04660" + "004" + medium + "|");
  EXPECT_EQ(dec.size(), 46 + medium.size() + 1);
  const std::string hex = control_.Get("APPRetrieveCookedDataHex").StringValue();
  EXPECT_EQ(hex, "03" + ByteToHexAsc(frame_type) + "01" + "080572" + "12345678" + "ACW" + "010700" +
                     "1234" + "04" + medium + "|");
}

struct BlockCase {
  const char* member;
  std::vector<std::string> blocks;  // the four record blocks
};

TEST_F(CookedMembersTest, RecordBlocksOfEveryVariant) {
  // The VIFs stay as sent (no lowering of a multiplier code into the value).
  control_.Put("OPTOnlyVIFUnitsWithoutMultiplier", 0);
  control_.Call("APPInterpretTelegramHex", {Frame(kRecords)});
  ASSERT_EQ(control_.Get("APPDataRecordNumber").LongValue(), 4);
  const std::string dec0 = std::string(36, '0');
  const std::string dec1 =
      "0000000000"
      "0000000002"
      "0000000000000001";  // unit, tariff 2, storage 1
  const std::string hex0 = std::string(32, '0');
  const std::string hex1 = "00000000000000020000000000000001";
  const std::string maker = control_.Get("APPVIBAsc", {3}).StringValue();
  const std::vector<BlockCase> cases = {
      {"APPRetrieveCookedDataDec",
       {dec1 + "INT4 Inst Volume [l]|12345|", dec0 + "INT2 Inst Flow Temperature 10 [m°C]|12345|",
        dec0 + "INT2 Inst " + maker + "|12345|", dec0 + "Spec Inst |001171255|"}},
      {"APPRetrieveCookedDataHex",
       {hex1 + "INT4 Inst Volume [l]|12345|", hex0 + "INT2 Inst Flow Temperature 10 [m°C]|12345|",
        hex0 + "INT2 Inst " + maker + "|12345|", hex0 + "Spec Inst |01ABFF|"}},
      {"APPRetrieveCookedDataDec2",
       {dec1 + "004000019|12345|", dec0 + "002000089|12345|", dec0 + "002000255001|12345|",
        dec0 + "015000|001171255|"}},
      {"APPRetrieveCookedDataHex2",
       {hex1 + "040013|12345|", hex0 + "020059|12345|", hex0 + "0200FF01|12345|",
        hex0 + "0F00|01ABFF|"}},
      {"APPRetrieveCookedDataDec3",
       {dec1 + "004000Volume [l]|019|12345|", dec0 + "002000Flow Temperature 10 [m°C]|089|12345|",
        dec0 + "002000" + maker + "|255001|12345|", dec0 + "015000||001171255|"}},
      {"APPRetrieveCookedDataHex3",
       {hex1 + "0400Volume [l]|13|12345|", hex0 + "0200Flow Temperature 10 [m°C]|59|12345|",
        hex0 + "0200" + maker + "|FF01|12345|", hex0 + "0F00||01ABFF|"}},
      {"APPRetrieveCookedDataDec4",
       {dec1 + "Inst Volume [m3]|1.234500e+001|",
        dec0 + "Inst Flow Temperature [°C]|1.234500e+002|", dec0 + "Inst " + maker + "|12345|",
        dec0 + "Inst |001171255|"}},
      {"APPRetrieveCookedDataHex4",
       {hex1 + "Inst Volume [m3]|1.234500e+001|",
        hex0 + "Inst Flow Temperature [°C]|1.234500e+002|", hex0 + "Inst " + maker + "|12345|",
        hex0 + "Inst |01ABFF|"}},
  };
  for (const BlockCase& c : cases) {
    const std::string text = control_.Get(c.member).StringValue();
    const std::size_t end = text.find('|') + 1;  // the header's end: the medium text has no "|"
    std::string blocks;
    for (const std::string& b : c.blocks) blocks += b;
    EXPECT_EQ(text.substr(end), blocks) << c.member;
  }
}

}  // namespace
}  // namespace mbus
