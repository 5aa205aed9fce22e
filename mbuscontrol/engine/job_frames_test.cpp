/*
 * Pins the output of the job_frames.h builders to bytes and log texts written out in full:
 * selection frames for four CIs and four mask lengths, customer selection, the access-code records
 * and digit masking, the clock records, and the length caps of DataBytesText and
 * LimitedCommandText.
 */
#include "mbuscontrol/engine/job_frames.h"

#include <gtest/gtest.h>

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

// Each case runs SelectionFrame with head "8||" and checks data and log text together, streaming
// the mask into any failure message so the failing case can be told apart.
TEST(JobFramesTest, SelectionBytesFollowTheCiAndTheMaskLength) {
  struct Case {
    std::string mask;
    int ci;
    Bytes data;
    std::string log;
  };
  // As expected here, 51h and 52h write the identification low byte first (12345678 gives 78 56 34
  // 12), while 55h and 56h write it as it stands. The log names 52h Standard, 56h Standard1, 51h
  // Standard2 and 55h Standard3. An 18-character mask adds 01 7A and its last pair. A 24-character
  // mask at 52h adds 0C 78 and 21 43 65 87. A 28-character mask appends its six extra bytes as
  // written.
  const Case cases[] = {
      // CI up to 52h: identification and manufacturer reversed; wildcards stay FFh.
      {"12345678A511FF07",
       0x52,
       {0x78, 0x56, 0x34, 0x12, 0x11, 0xA5, 0xFF, 0x07},
       "8||Standard: 12345678,A511,FF,07|"},
      {"12345678A511FF07",
       0x56,
       {0x12, 0x34, 0x56, 0x78, 0xA5, 0x11, 0xFF, 0x07},
       "8||Standard1: 12345678,A511,FF,07|"},
      // Manufacturer 1938 selects any manufacturer, version and medium.
      {"0FFFFFFF1938FFFF",
       0x52,
       {0xFF, 0xFF, 0xFF, 0x0F, 0xFF, 0xFF, 0xFF, 0xFF},
       "8||Standard: 0FFFFFFF,FFFF,FF,FF,"},
      {"0FFFFFFF1938FFFF",
       0x55,
       {0x0F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
       "8||Standard3: 0FFFFFFF,FFFF,FF,FF,"},
      // Bus address, rejected pair as 253, fabrication number, and the long form.
      {"12345678FFFFFFFF0A",
       0x52,
       {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x7A, 0x0A},
       "8||Standard: 12345678,FFFF,FF,FF,0A|"},
      {"12345678FFFFFFFFgg",
       0x51,
       {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x7A, 0xFD},
       "8||Standard2: 12345678,FFFF,FF,FF,gg|"},
      {"12345678FFFFFFFF87654321",
       0x52,
       {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x0C, 0x78, 0x21, 0x43, 0x65, 0x87},
       "8||Standard: 12345678,FFFF,FF,FF,87654321|"},
      {"12345678FFFFFFFF0102030405AB",
       0x56,
       {0x12, 0x34, 0x56, 0x78, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x02, 0x03, 0x04, 0x05, 0xAB},
       "8||Standard1: 12345678,FFFF,FF,FF,0102030405AB|"},
  };
  for (const Case& c : cases) {
    const MBJobFrame f = SelectionFrame(c.mask, c.ci, "8||");
    EXPECT_EQ(f.data, c.data) << c.mask;
    EXPECT_EQ(f.logText, c.log) << c.mask;
  }
}

TEST(JobFramesTest, CustomerSelectionReversesBothNumbers) {
  // Expected: eight FFh, then 06 FD 11 with the first 12 digits low byte first (000000001234 gives
  // 34 12 00 00 00 00), then 06 FD 10 with the last 12 the same way (567890ABCDEF gives EF CD AB
  // 90 78 56), 26 bytes in all.
  const MBJobFrame f = CustomerSelectionFrame("000000001234567890ABCDEF", 0x52, "109||");
  const Bytes expected{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x06,
                       0xFD, 0x11, 0x34, 0x12, 0x00, 0x00, 0x00, 0x00, 0x06,
                       0xFD, 0x10, 0xEF, 0xCD, 0xAB, 0x90, 0x78, 0x56};
  EXPECT_EQ(f.data, expected);
  EXPECT_EQ(f.logText, "109||Customer: 000000001234,567890ABCDEF|");
}

TEST(JobFramesTest, AccessCodesPutTheirRecordsAndHideTheirDigits) {
  // Each number becomes four bytes, low byte first: 1234 is 04D2h, giving D2 04 00 00 after 04 FD
  // 12, and 305419896 is 12345678h, giving 78 56 34 12 after 04 FD 16. Job 324 puts 15 in place of
  // 12 in the first header.
  EXPECT_EQ(
      AccessCodeData(323, "1234;305419896"),
      (Bytes{0x04, 0xFD, 0x12, 0xD2, 0x04, 0x00, 0x00, 0x04, 0xFD, 0x16, 0x78, 0x56, 0x34, 0x12}));
  EXPECT_EQ(AccessCodeData(324, "7:8"),
            (Bytes{0x04, 0xFD, 0x15, 7, 0, 0, 0, 0x04, 0xFD, 0x16, 8, 0, 0, 0}));
  // One number: that number and 0; a text over 99 characters counts as empty.
  EXPECT_EQ(AccessCodeData(323, "42"),
            (Bytes{0x04, 0xFD, 0x12, 42, 0, 0, 0, 0x04, 0xFD, 0x16, 0, 0, 0, 0}));
  // 100 characters is one over the 99-character limit, so both values come out zero.
  EXPECT_EQ(AccessCodeData(323, std::string(100, '1')),
            (Bytes{0x04, 0xFD, 0x12, 0, 0, 0, 0, 0x04, 0xFD, 0x16, 0, 0, 0, 0}));
  EXPECT_EQ(MaskedDigits("1234;99"), "****;**");
}

TEST(JobFramesTest, ClockDataCarriesTypeFTwiceAndTheSeconds) {
  std::tm t{};
  t.tm_year = 2026 - 1900;  // 26 = 0b0011010: bits 0-2 010, bits 3-6 0011
  t.tm_mon = 11;
  t.tm_mday = 12;
  t.tm_hour = 21;
  t.tm_min = 45;
  t.tm_sec = 37;
  // Minute 45 and hour 21 come first. Day 12 takes year bits 0-2 in bits 5-7, giving 76. Month 12
  // (tm_mon 11 plus one) takes year bits 3-6 in bits 4-7, giving 60.
  const Bytes typeF{45, 21, static_cast<unsigned char>(12 | 2 << 5),
                    static_cast<unsigned char>(12 | 3 << 4)};
  Bytes expected{0x04, 0x6D};
  expected.insert(expected.end(), typeF.begin(), typeF.end());
  expected.insert(expected.end(), {0x06, 0x6D});
  expected.insert(expected.end(), typeF.begin(), typeF.end());
  // Seconds 37 go in as 37h, one decimal digit per nibble; two headers, two four-byte copies and
  // these two bytes make the 14.
  expected.insert(expected.end(), {0x37, 0x00});
  EXPECT_EQ(ClockData(t), expected);
}

TEST(JobFramesTest, DataBytesAndCommandTextsAreLimited) {
  EXPECT_EQ(DataBytesText(std::string("\x0A\xFF", 2), false), "0AFF");
  EXPECT_EQ(DataBytesText(std::string("\x0A\xFF", 2), true), "010255");
  // 500 bytes are cut to 402 in hexadecimal (402 × 2 = 804 characters) and to 302 in decimal (302
  // × 3 = 906).
  EXPECT_EQ(DataBytesText(std::string(500, '\x01'), false).size(), 804u);
  EXPECT_EQ(DataBytesText(std::string(500, '\x01'), true).size(), 906u);
  // 2000 characters are cut to 1023, while a short text passes unchanged.
  EXPECT_EQ(LimitedCommandText(std::string(2000, 'x')).size(), 1023u);
  EXPECT_EQ(LimitedCommandText("5|1||"), "5|1||");
}

}  // namespace
}  // namespace mbus
