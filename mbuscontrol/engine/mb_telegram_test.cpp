#include "mbuscontrol/engine/mb_telegram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/real_frames.h"
#include "mbuscontrol/engine/testing/test_frames.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::LongFrame;
using testing::VariableDataFrame;

// Decodes frames with the options at their defaults (or as a test sets them).
class MBTelegramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMBusOptions();
    MBusLanguage = 0;
  }
  void TearDown() override { ResetMBusOptions(); }

  // Decodes `frame` as a long frame with data; returns InterpretAnswer's result.
  int Decode(const Bytes& frame) {
    return answer.InterpretAnswer(3, frame[4], frame[5], frame[6], frame.data(),
                                  static_cast<int>(frame.size()));
  }
  // Decodes a variable-data answer with these records and returns its records.
  const std::vector<MBDataRecord>& Records(const Bytes& records, unsigned char ci = 0x72) {
    Decode(VariableDataFrame(records, ci));
    return answer.records;
  }

  MBTelegram answer;
};

TEST_F(MBTelegramTest, ConstructedEmpty) {
  EXPECT_EQ(answer.status, 255);
  EXPECT_EQ(answer.receiveCode, 4);
  EXPECT_EQ(answer.recordCount, 0);
  EXPECT_EQ(answer.customerLocationText, "FFFFFFFFFFFF");
  EXPECT_EQ(answer.customerText, "FFFFFFFFFFFF");
  EXPECT_EQ(answer.fabricationNumberText, "FFFFFFFF");
}

TEST_F(MBTelegramTest, StatusByReceiveCodeAndCiField) {
  const Bytes empty = VariableDataFrame({});
  const Bytes e5 = {0xE5};
  EXPECT_EQ(answer.InterpretAnswer(0, 0, 0, 0, e5.data(), 1), 1);
  EXPECT_EQ(answer.status, 254);
  EXPECT_EQ(answer.telegramLength, 1);
  EXPECT_EQ(answer.telegram[0], 0xE5);

  EXPECT_EQ(answer.InterpretAnswer(1, 0x08, 1, 0, e5.data(), 1), 0);
  EXPECT_EQ(answer.status, 255);
  EXPECT_EQ(answer.InterpretAnswer(3, 0x08, 1, 0x72, nullptr, 0), 0);
  EXPECT_EQ(answer.status, 255);

  const struct {
    unsigned char ci;
    int status;
  } byCi[] = {{0x70, 4}, {0x71, 5}, {0x72, 1}, {0x76, 3}, {0x7A, 255}, {0x51, 255}};
  for (const auto& c : byCi) {
    Bytes frame = empty;
    frame[6] = c.ci;
    Decode(frame);
    EXPECT_EQ(answer.status, c.status) << std::hex << int{c.ci};
    EXPECT_EQ(answer.recordCount, 0);
  }
  // A variable-data answer shorter than 21 bytes is not decoded.
  Decode(LongFrame(0x08, 0x72, {0x78, 0x56, 0x34, 0x12, 0x43, 0x04, 0x05, 0x07, 0x2A, 0x00}));
  EXPECT_EQ(answer.status, 255);
}

TEST_F(MBTelegramTest, VariableDataHeader) {
  EXPECT_EQ(Decode(VariableDataFrame({})), 1);
  EXPECT_EQ(answer.status, 1);
  EXPECT_EQ(answer.ident, 0x12345678u);
  EXPECT_EQ(answer.manufacturerCode, 0x0443);
  EXPECT_EQ(answer.manufacturerText, "ABC");
  EXPECT_EQ(answer.version, 5);
  EXPECT_EQ(answer.medium, 7);
  EXPECT_EQ(answer.mediumText, "Water");
  EXPECT_EQ(answer.accessNumber, 0x2A);
  EXPECT_EQ(answer.accessDemand, 0);
  EXPECT_EQ(answer.recordCount, 0);

  // RSP_UD with ACD or DFC set is still a RSP_UD; other C fields give 0.
  EXPECT_EQ(Decode(VariableDataFrame({}, 0x72, 0x28)), 1);
  EXPECT_EQ(answer.accessDemand, 1);
  EXPECT_EQ(Decode(VariableDataFrame({}, 0x72, 0x18)), 1);
  EXPECT_EQ(Decode(VariableDataFrame({}, 0x72, 0x53)), 0);
  EXPECT_EQ(answer.status, 1);

  // The extended long frame carries two more bytes before the header.
  Bytes extended = VariableDataFrame({0x04, 0x13, 0x10, 0x27, 0x00, 0x00});
  extended[0] = 0xD8;
  extended.insert(extended.begin() + 7, {0xAA, 0xBB});
  Decode(extended);
  EXPECT_EQ(answer.ident, 0x12345678u);
  EXPECT_EQ(answer.accessNumber, 0x2A);
  ASSERT_EQ(answer.recordCount, 1);
  EXPECT_EQ(answer.records[0].intValue, 10000);
}

TEST_F(MBTelegramTest, DifAndDifeFields) {
  const auto& r = Records({0x84, 0x10, 0x13, 0x01, 0x00, 0x00, 0x00,  // tariff 1
                           0x84, 0x40, 0x13, 0x01, 0x00, 0x00, 0x00,  // sub-unit 1
                           0xC4, 0x01, 0x13, 0x01, 0x00, 0x00, 0x00,  // storage 3
                           0x14, 0x13, 0x01, 0x00, 0x00, 0x00,        // maximum
                           0x34, 0x13, 0x01, 0x00, 0x00, 0x00});      // during error state
  ASSERT_EQ(r.size(), 5u);
  EXPECT_EQ(r[0].storageNumber, 0);
  EXPECT_EQ(r[0].tariff, 1);
  EXPECT_EQ(r[1].subUnit, 1);
  EXPECT_EQ(r[2].storageNumber, 3);
  EXPECT_EQ(r[3].functionField, 1);
  EXPECT_EQ(r[4].functionField, 3);
  EXPECT_EQ(r[0].dataField, 4);
}

TEST_F(MBTelegramTest, UnitMultiplierGoesIntoTheValue) {
  // Option on (the default): "Volume 100 [l]" becomes litres times 100.
  auto r = Records({0x04, 0x15, 0x10, 0x27, 0x00, 0x00, 0x0C, 0x14, 0x01, 0x00, 0x00, 0x00, 0x04,
                    0x13, 0x10, 0x27, 0x00, 0x00});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].intValue, 1000000);
  EXPECT_EQ(r[0].vib[0], 0x13);
  EXPECT_EQ(r[1].intValue, 10);
  EXPECT_EQ(r[1].valueText, "000000010");
  EXPECT_EQ(r[1].vib[0], 0x13);
  EXPECT_EQ(r[2].valueText, "10000");

  MBusOption.OPTOnlyVIFUnitsWithoutMultiplier = 0;
  r = Records({0x04, 0x15, 0x10, 0x27, 0x00, 0x00});
  EXPECT_EQ(r[0].intValue, 10000);
  EXPECT_EQ(r[0].vib[0], 0x15);
}

// Decoded with the default options: units with "10" and "100" are taken into the values.
TEST_F(MBTelegramTest, DateRecords) {
  const auto& r = Records({0x04, 0x6D, 0x1E, 0x0A, 0x6F, 0x13,              // date and time
                           0x04, 0x6D, 0x1E, 0x8A, 0x6F, 0x13,              // summer time
                           0x02, 0x6C, 0x6F, 0x13,                          // date
                           0x02, 0x6C, 0x00, 0x00,                          // zero: text stays
                           0x06, 0x6D, 0x2D, 0x1E, 0x8A, 0x6F, 0x13, 0x00,  // six bytes, type I
                           0x03, 0x6D, 0x2D, 0x1E, 0x0A,                    // three bytes, type J
                           0x01, 0x6D, 0x05,                                // one byte: a number
                           0x04, 0xA2, 0x6A, 0x1E, 0x0A, 0x6F, 0x13,        // date by VIFE
                           0x02, 0xFD, 0x30, 0x6F, 0x13,                    // start of tariff
                           0x04, 0x84, 0x6F, 0x1E, 0x0A, 0x6F, 0x13,        // "Energy 10 [Wh]"
                           0x04, 0x95, 0x6A, 0x1E, 0x8A, 0x6F, 0x13});      // "Volume 100 [l]"
  ASSERT_EQ(r.size(), 11u);
  EXPECT_EQ(r[0].valueText, "15.03.2011 10:30");
  EXPECT_EQ(r[0].valueTextLength, 16);
  EXPECT_EQ(r[1].valueText, "S15.03.2011 10:30");
  EXPECT_EQ(r[2].valueText, "15.03.2011 ");
  EXPECT_EQ(r[3].valueText, "0");
  EXPECT_EQ(r[4].valueText, "S15.03.2011 10:30:45");
  EXPECT_EQ(r[5].valueText, "10:30:45");
  EXPECT_EQ(r[6].valueText, "5");
  EXPECT_EQ(r[7].valueText, "15.03.2011 10:30");
  EXPECT_EQ(r[8].valueText, "15.03.2011 ");
  // A date VIFE after a unit with a multiplier: the date bits stay as sent, and so does the VIF.
  EXPECT_EQ(r[9].valueText, "15.03.2011 10:30");
  EXPECT_EQ(r[9].intValue, 0x136F0A1E);
  EXPECT_EQ(r[9].vib[0], 0x84);
  EXPECT_EQ(r[10].valueText, "S15.03.2011 10:30");
  EXPECT_EQ(r[10].vib[0], 0x95);
}

TEST_F(MBTelegramTest, ErrorVifeOption) {
  const Bytes records = {0x04, 0x93, 0x15, 0x02, 0xFD, 0x17, 0x00, 0x00, 0x13};
  auto r = Records(records);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].valueText, "1572098");  // 02 FD 17 00 read as the value
  EXPECT_EQ(r[1].vib[0], 0x13);
  MBusOption.OPTValueAfterErrorVIFE = 0;
  r = Records(records);
  ASSERT_EQ(r.size(), 2u);
  EXPECT_FALSE(r[0].valueText.has_value());
  EXPECT_EQ(r[0].vibLength, 2);
  EXPECT_EQ(r[1].vib[1], 0x17);
  EXPECT_EQ(r[1].valueText, "0");

  // Length bytes, text characters and manufacturer bytes are no error VIFEs: each record keeps
  // its value and the next one is read from the right bytes.
  r = Records({0x04, 0x7C, 0x01, 0x43, 0x01, 0x00, 0x00, 0x00,        // text "C" of length 1
               0x04, 0xFC, 0x01, 0x05, 0x22, 0x02, 0x00, 0x00, 0x00,  // text character 05h
               0x04, 0xFF, 0x81, 0x05, 0x03, 0x00, 0x00, 0x00,        // manufacturer VIF
               0x04, 0x93, 0xFF, 0x0B, 0x04, 0x00, 0x00, 0x00,  // manufacturer bytes after VIFE
               0x02, 0xFD, 0x17, 0x05, 0x00});
  ASSERT_EQ(r.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r[i].valueText, std::to_string(i + 1)) << i;
}

// None of the real meters' answers carries a record-error VIFE: reading values after error VIFEs
// or not must decode them alike. Before the rule kept to true VIFEs, text lengths and
// manufacturer bytes were taken for error VIFEs and later records were read from wrong bytes.
TEST_F(MBTelegramTest, RealFramesDecodeAlikeWithAndWithoutValuesAfterErrorVifes) {
  const auto frames = testing::RealFrames();
  ASSERT_FALSE(frames.empty());
  for (const auto& [name, frame] : frames) {
    SCOPED_TRACE(name);
    MBusOption.OPTValueAfterErrorVIFE = 1;
    Decode(frame);
    const std::vector<MBDataRecord> withValues = answer.records;
    MBusOption.OPTValueAfterErrorVIFE = 0;
    Decode(frame);
    ASSERT_EQ(answer.records.size(), withValues.size());
    for (size_t i = 0; i < withValues.size(); ++i) {
      EXPECT_EQ(answer.records[i].vib, withValues[i].vib) << i;
      EXPECT_EQ(answer.records[i].valueText, withValues[i].valueText) << i;
    }
  }
}

TEST_F(MBTelegramTest, SpecialRecordsAndFillers) {
  auto r = Records({0x2F, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00, 0x2F, 0x0F, 0xAA, 0x00, 0x2F});
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].specialDif, 0x2F);
  EXPECT_FALSE(r[0].valueText.has_value());
  EXPECT_EQ(r[1].valueText, "1");
  EXPECT_EQ(r[3].specialDif, 0x0F);
  EXPECT_EQ(r[3].dataField, 15);
  EXPECT_EQ(r[3].valueText, std::string("\xAA\x00\x2F", 3));
  EXPECT_EQ(r[3].valueTextLength, 3);
  EXPECT_EQ(answer.moreRecords, 0);

  r = Records({0x1F});
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(answer.moreRecords, 1);
  EXPECT_EQ(r[0].valueTextLength, 0);
}

TEST_F(MBTelegramTest, CutChainsAndReservedLvar) {
  Bytes records = {0x84, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
  records.insert(records.end(), {0x00, 0x13, 0x04, 0x13, 0x05, 0x00, 0x00, 0x00});
  auto r = Records(records);
  ASSERT_EQ(r.size(), 3u);
  EXPECT_FALSE(r[0].valueText.has_value());
  EXPECT_TRUE(r[0].vib.empty());
  EXPECT_EQ(r[1].vib[0], 0x13);  // decoded from the tenth DIFE on
  EXPECT_EQ(r[2].valueText, "5");

  r = Records({0x0D, 0xFD, 0x3B, 0xFC, 0x04, 0x13, 0x01, 0x00, 0x00, 0x00});
  ASSERT_EQ(r.size(), 1u);  // nothing after a reserved LVAR is decoded
  EXPECT_FALSE(r[0].valueText.has_value());
  EXPECT_EQ(r[0].vibLength, 2);

  // Nor after a reserved DIF: the bytes behind it make no records.
  for (unsigned char dif : {0x3F, 0x4F, 0x5F, 0x6F}) {
    r = Records({0x04, 0x13, 0x01, 0x00, 0x00, 0x00, dif, 0x04, 0x13, 0x02, 0x00, 0x00, 0x00});
    ASSERT_EQ(r.size(), 2u) << int{dif};
    EXPECT_EQ(r[0].valueText, "1");
    EXPECT_FALSE(r[1].valueText.has_value());
    EXPECT_EQ(r[1].vibLength, 0);
  }
}

TEST_F(MBTelegramTest, PlainTextUnits) {
  auto r = Records({0x04, 0x7C, 0x03, 0x68, 0x57, 0x6B, 0x01, 0x00, 0x00, 0x00, 0x04, 0xFC, 0x01,
                    0x43, 0x3B, 0x02, 0x00, 0x00, 0x00});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].vibLength, 5);
  EXPECT_EQ(std::string(r[0].vib.begin() + 2, r[0].vib.begin() + 5), "kWh");
  EXPECT_EQ(r[0].valueText, "1");
  std::string unit;
  answer.VIBInterpret(r[0].vib.data(), r[0].vibLength, &unit);
  EXPECT_EQ(unit, "kWh");
  // FCh: the VIFE 3Bh follows the text and belongs to the block.
  EXPECT_EQ(r[1].vibLength, 4);
  EXPECT_EQ(r[1].vib[3], 0x3B);
  EXPECT_EQ(r[1].valueText, "2");

  r = Records({0x04, 0x7C, 0x03, 0x68, 0x57, 0x6B, 0x01, 0x00, 0x00, 0x00}, 0x76);
  EXPECT_EQ(std::string(r[0].vib.begin() + 2, r[0].vib.begin() + 5), "hWk");
  EXPECT_EQ(r[0].valueText, "16777216");
}

TEST_F(MBTelegramTest, CustomerAndFabricationTexts) {
  Decode(
      VariableDataFrame({0x0E, 0xFD, 0x10, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0x0E, 0xFD, 0x11,
                         0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0C, 0x78, 0x21, 0x43, 0x65, 0x87}));
  EXPECT_EQ(answer.customerLocationText, "123456789012");
  EXPECT_EQ(answer.customerText, "000000000001");
  EXPECT_EQ(answer.fabricationNumberText, "87654321");
}

// A reset answer decodes the next frame as a new object would: nothing of the texts, the
// "more records" flag or the records of the frame before stays.
TEST_F(MBTelegramTest, AResetAnswerDecodesLikeANewOne) {
  const Bytes first =
      VariableDataFrame({0x0E, 0xFD, 0x10, 0x12, 0x90, 0x78, 0x56, 0x34, 0x12, 0x0C, 0x78,
                         0x21, 0x43, 0x65, 0x87, 0x04, 0x13, 0x01, 0x02, 0x03, 0x04, 0x1F});
  const Bytes second = VariableDataFrame({0x02, 0x6C, 0x9F, 0x0C});
  Decode(first);
  ASSERT_EQ(answer.recordCount, 4);
  ASSERT_EQ(answer.moreRecords, 1);
  answer.Reset();
  const MBTelegram fresh;
  EXPECT_EQ(answer.status, fresh.status);
  EXPECT_EQ(answer.recordCount, 0);
  EXPECT_TRUE(answer.records.empty());
  EXPECT_TRUE(answer.telegram.empty());
  EXPECT_EQ(answer.moreRecords, 0);
  EXPECT_EQ(answer.customerLocationText, fresh.customerLocationText);
  EXPECT_EQ(answer.fabricationNumberText, fresh.fabricationNumberText);

  MBTelegram expected;
  expected.InterpretAnswer(3, second[4], second[5], second[6], second.data(),
                           static_cast<int>(second.size()));
  Decode(second);
  EXPECT_EQ(answer.telegram, expected.telegram);
  EXPECT_EQ(answer.moreRecords, expected.moreRecords);
  EXPECT_EQ(answer.customerLocationText, expected.customerLocationText);
  EXPECT_EQ(answer.fabricationNumberText, expected.fabricationNumberText);
  ASSERT_EQ(answer.recordCount, expected.recordCount);
  ASSERT_EQ(answer.recordCount, 1);
  EXPECT_EQ(answer.records[0].valueText, expected.records[0].valueText);
  EXPECT_EQ(answer.records[0].vib, expected.records[0].vib);
  EXPECT_EQ(answer.records[0].intValue, expected.records[0].intValue);
}

// A fixed-data answer: 68 13 13 68 C A CI, ident, access, status, signature, two counters.
Bytes FixedFrame(unsigned char ci, unsigned char statusByte, unsigned char unit1,
                 unsigned char unit2, const Bytes& counters, const Bytes& extra = {}) {
  Bytes body = {0x78, 0x56, 0x34, 0x12, 0x2A, statusByte, unit1, unit2};
  body.insert(body.end(), counters.begin(), counters.end());
  body.insert(body.end(), extra.begin(), extra.end());
  return LongFrame(0x08, ci, body);
}

TEST_F(MBTelegramTest, FixedDataAnswers) {
  // Unit codes: 13h "1 [l]"-like codes are used with the option off, to see raw values.
  MBusOption.OPTOnlyVIFUnitsWithoutMultiplier = 0;
  Bytes frame =
      FixedFrame(0x73, 0x01, 0x00, 0x00, {0x10, 0x27, 0x00, 0x00, 0x78, 0x56, 0x34, 0x12});
  ASSERT_EQ(frame.size(), 25u);
  EXPECT_EQ(Decode(frame), 0);
  EXPECT_EQ(answer.status, 0);
  EXPECT_EQ(answer.ident, 0x12345678u);
  EXPECT_EQ(answer.manufacturerCode, 0x1938);
  EXPECT_EQ(answer.manufacturerText, "FIX");
  EXPECT_EQ(answer.version, 0);
  EXPECT_EQ(answer.accessNumber, 0x2A);
  ASSERT_EQ(answer.recordCount, 2);
  EXPECT_EQ(answer.records[0].dataField, 4);
  EXPECT_EQ(answer.records[0].intValue, 10000);
  EXPECT_EQ(answer.records[1].intValue, 0x12345678);
  EXPECT_EQ(answer.IsStartOfDR(15), 1);
  EXPECT_EQ(answer.IsStartOfDR(19), 1);
  EXPECT_EQ(answer.IsStartOfDR(23), 1);
  EXPECT_EQ(answer.IsStartOfDR(16), 0);

  // Status bit 0 clear: BCD; signature bits 6-7 and 14-15 give the medium.
  Decode(FixedFrame(0x73, 0x00, 0x40, 0xC0, {0x78, 0x56, 0x34, 0x12, 0x0A, 0x00, 0x00, 0x00}));
  EXPECT_EQ(answer.records[0].dataField, 12);
  EXPECT_EQ(answer.records[0].intValue, 12345678);
  EXPECT_EQ(answer.records[0].valueText, "12345678");
  EXPECT_EQ(answer.records[1].intValue, 10);  // nibble A counts 10
  EXPECT_EQ(answer.medium, 0x0D);

  // CI 77h: most significant byte first; two more bytes make a third, special record.
  Decode(FixedFrame(0x77, 0x01, 0x00, 0x00, {0x00, 0x00, 0x27, 0x10, 0x00, 0x00, 0x00, 0x01},
                    {0xAB, 0xCD}));
  EXPECT_EQ(answer.status, 2);
  EXPECT_EQ(answer.ident, 0x78563412u);
  ASSERT_EQ(answer.recordCount, 3);
  EXPECT_EQ(answer.records[0].intValue, 10000);
  EXPECT_EQ(answer.records[1].intValue, 1);
  EXPECT_EQ(answer.records[2].specialDif, 0x0F);
  EXPECT_EQ(answer.records[2].valueText, "\xAB\xCD");
  EXPECT_EQ(answer.records[2].vibLength, 0);
}

TEST_F(MBTelegramTest, FixedDataUnitMultiplier) {
  // Unit 04h "100 [Wh]" becomes 02h "[Wh]"; counter 2 "historic" (3Eh) follows counter 1.
  Decode(FixedFrame(0x73, 0x01, 0x04, 0x3E, {0x05, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00}));
  EXPECT_EQ(answer.records[0].intValue, 500);
  EXPECT_EQ(answer.records[0].vib[0], 0x02);
  EXPECT_EQ(answer.records[0].valueText, "500");
  EXPECT_EQ(answer.records[1].intValue, 700);
  EXPECT_EQ(answer.records[1].vib[0], 0x3E);
}

TEST_F(MBTelegramTest, RecordStartsOfTheKeptFrame) {
  Decode(VariableDataFrame({0x04, 0x13, 0x10, 0x27, 0x00, 0x00, 0x2F, 0x0F, 0x01}));
  const int end = answer.telegramLength - 2;
  EXPECT_EQ(answer.IsStartOfDR(19), 1);
  EXPECT_EQ(answer.IsStartOfDR(20), 0);
  EXPECT_EQ(answer.IsStartOfDR(25), 1);
  EXPECT_EQ(answer.IsStartOfDR(27), 0);
  EXPECT_EQ(answer.IsStartOfDR(end), 1);
  EXPECT_EQ(answer.CountDataRecordsInRSPUD(answer.telegram.data(), answer.telegramLength), 3);

  MBTelegram none;
  EXPECT_EQ(none.IsStartOfDR(0), 0);
}

TEST_F(MBTelegramTest, InitDStruct) {
  answer.InitDStruct(3);
  EXPECT_EQ(answer.recordCount, 3);
  EXPECT_EQ(answer.records.size(), 3u);
  answer.InitDStruct(0);
  EXPECT_EQ(answer.recordCount, 0);
  EXPECT_TRUE(answer.records.empty());
  // A record index beyond the array is ignored.
  const Bytes frame = VariableDataFrame({0x04, 0x13, 0x01, 0x00, 0x00, 0x00});
  int position = 19;
  answer.InterpretVarDataRecord(1, frame.data(), static_cast<int>(frame.size()), &position, 0);
  EXPECT_EQ(position, 19);
}

}  // namespace
}  // namespace mbus
