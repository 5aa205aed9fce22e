// The field getters on answers fed in through APPInterpretTelegramHex.
#include <gtest/gtest.h>

#include "mbuscontrol/engine/testing/test_frames.h"
#include "mbuscontrol/interface/testing/control_session.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

using platform::vb::Variant;

// Produces the hex text that APPInterpretTelegramHex reads, two characters per byte, so {0x10,
// 0x5B} becomes "105B" (compare the raw-data check in RawDataOfTheLastAnswer).
std::string Hex(const std::vector<unsigned char>& bytes) {
  return BytesToHexAsc(bytes.data(), bytes.size());
}

// Four records: a type F date and time, a type G date, energy of VIF 05h ("Energy 100 [Wh]")
// with the value 12, and a manufacturer-specific tail 01h FFh.
std::vector<unsigned char> SampleAnswer() {
  return mbus::testing::VariableDataFrame({0x04, 0x6D, 0x1E, 0x0A, 0x6F, 0x13,  //
                                           0x02, 0x6C, 0x6F, 0x13,              //
                                           0x04, 0x05, 0x0C, 0x00, 0x00, 0x00,  //
                                           0x0F, 0x01, 0xFF});
}

// Each test gets a fresh control from NewControl, feeds frames through Interpret and reads members
// with Number or Text; the optional arguments carry record and similar indexes.
class FieldGettersTest : public ::testing::Test {
 protected:
  void Interpret(const std::vector<unsigned char>& frame) {
    control_.Call("APPInterpretTelegramHex", {Hex(frame)});
  }
  int32_t Number(const char* member, std::initializer_list<Variant> args = {}) {
    return control_.Get(member, args).LongValue();
  }
  std::string Text(const char* member, std::initializer_list<Variant> args = {}) {
    return control_.Get(member, args).StringValue();
  }
  platform::automation::Object control_ = mbus::testing::NewControl();
};

TEST_F(FieldGettersTest, HeaderOfAVariableDataAnswer) {
  Interpret(SampleAnswer());
  // Stops the test unless the answer decoded with receive code 3, since every check below reads
  // from that answer.
  ASSERT_EQ(Number("APPReceiveTest"), 3);
  EXPECT_EQ(Number("APPDeviceID"), 0x12345678);
  EXPECT_EQ(Number("APPDeviceIDDec"), 12345678);
  EXPECT_EQ(Number("APPManufacturerID"), 0x0443);
  EXPECT_EQ(Text("APPManufacturerIDAsc"), "ABC");
  EXPECT_EQ(Number("APPGenerationNo"), 5);
  EXPECT_EQ(Number("APPMedium"), 7);
  EXPECT_EQ(Text("APPMediumAsc"), "Water");
  EXPECT_EQ(Number("APPTransmissionCount"), 0x2A);
  // Matches the four records built by SampleAnswer.
  EXPECT_EQ(Number("APPDataRecordNumber"), 4);
  EXPECT_EQ(Number("APPAField"), 1);
  EXPECT_EQ(Number("ML2CIField"), 0x72);
  EXPECT_EQ(Number("APPLongFrameType"), 255);  // set by the listen side only
}

TEST_F(FieldGettersTest, RecordsTheirValuesAndDates) {
  Interpret(SampleAnswer());
  // Records are counted from 1; record 0 and record 5 give no value (see
  // OutOfRangeAndMissingAnswersGiveNoValue).
  EXPECT_EQ(Text("APPDataFieldAsc", {1}), "INT4 ");
  EXPECT_EQ(Text("APPFunctionFieldAsc", {1}), "Inst ");
  EXPECT_EQ(Text("APPValueDT", {1}), "15.03.11 10:30");
  EXPECT_EQ(Text("APPValueDat", {2}), "15.03.11");
  EXPECT_EQ(Text("APPValueDec4", {1}), Text("APPValueDec", {1}));  // no unit class: unchanged
  // VIF 05h with 12 is decoded (multiplier taken out) as VIF 03h with 1200.
  EXPECT_EQ(Number("APPVIB", {3, 1}), 0x03);
  EXPECT_EQ(Text("APPValueDec", {3}), "1200");
  EXPECT_EQ(Text("APPVIBAsc", {3}), "Energy [Wh]");
  EXPECT_EQ(Text("APPVIBUnitAsc", {3}), "Wh");
  // The value-4 getters rescale to kWh: 1200 Wh / 1000 = 1.2, printed in exponent form.
  EXPECT_EQ(Text("APPValueDec4", {3}), "1.200000e+000");
  EXPECT_EQ(Text("APPVIBAsc4", {3}), "Energy [kWh]");
  EXPECT_EQ(Text("APPVIBUnitAsc4", {3}), "kWh");
  // The manufacturer-specific tail has no numeric value, so its bytes 01h FFh show as three
  // decimal digits each ("001" "255") or as hex ("01FF").
  EXPECT_EQ(Text("APPValueDec", {4}), "001255");
  EXPECT_EQ(Text("APPValueHex", {4}), "01FF");
  EXPECT_EQ(Text("APPValueDat", {4}), "");
}

TEST_F(FieldGettersTest, OutOfRangeAndMissingAnswersGiveNoValue) {
  // The control is new, so no answer has been read yet.
  EXPECT_EQ(Number("APPDeviceIDDec"), -1);  // before any answer
  EXPECT_EQ(Text("APPVIBAsc", {1}), "");
  Interpret(SampleAnswer());
  for (int32_t record : {0, 5}) {
    EXPECT_EQ(Number("APPUnitNo", {record}), -1);
    EXPECT_EQ(Text("APPValueDec", {record}), "");
  }
  EXPECT_EQ(Number("APPVIB", {3, 0}), -1);
  EXPECT_EQ(Number("APPVIB", {3, 2}), -1);

  // Start 10h, C 5Bh, A 07h, checksum 62h = 5Bh + 07h, stop 16h.
  Interpret({0x10, 0x5B, 0x07, 0x62, 0x16});  // a short frame from address 7
  EXPECT_EQ(Number("APPReceiveTest"), 1);
  EXPECT_EQ(Number("APPAField"), 7);
  EXPECT_EQ(Number("ML2CField"), 0x5B);
  // A short frame has no CI field and no records, so both getters give -1.
  EXPECT_EQ(Number("APPCIField"), -1);
  EXPECT_EQ(Number("APPDataRecordNumber"), -1);

  // The single E5h acknowledge gives receive code 0 and clears the address and header values of
  // the previous answer.
  Interpret({0xE5});
  EXPECT_EQ(Number("APPReceiveTest"), 0);
  EXPECT_EQ(Number("APPAField"), -1);
  EXPECT_EQ(Number("APPDeviceID"), -1);
}

TEST_F(FieldGettersTest, RawDataOfTheLastAnswer) {
  Interpret({0x10, 0x5B, 0x07, 0x62, 0x16});
  // code 1, long-frame type 255, received something, C 5Bh, A 07h, CI 0, then the bytes
  EXPECT_EQ(Text("APPRetrieveRawDataHex"), "01FF015B0700105B076216");
  // The same header in decimal, three digits per byte: 01h → 001, FFh → 255, 01h → 001, 5Bh → 091,
  // 07h → 007, 00h → 000.
  EXPECT_EQ(Text("APPRetrieveRawDataDec").substr(0, 18), "001255001091007000");
  EXPECT_EQ(Number("APPReceiveError"), Number("ML1ReceiveError"));
  EXPECT_EQ(Number("COMIsOpen"), 1);  // a new channel's port was never opened
  EXPECT_EQ(Number("APPIsComOpen"), 1);
}

TEST_F(FieldGettersTest, MediumAndManufacturerConversions) {
  EXPECT_EQ(Text("ML7ExtractManufacturerAsc", {"1938"}), "FIX");
  // Empty text is read as code 0.
  EXPECT_EQ(Text("ML7ExtractManufacturerAsc", {""}), "@@@");
  EXPECT_EQ(Text("ML7ExtractManufacturer", {0x1938}), "FIX");
  EXPECT_EQ(Text("ML7CalculateManufacturerAsc", {"FIX"}), "1938");
  EXPECT_EQ(Number("ML7CalculateManufacturer", {"FIX"}), 0x1938);
  EXPECT_EQ(Text("ML7ExtractMediumAsc", {1, "7"}), "Water");
  // An empty medium text gives the same name as medium number 0.
  EXPECT_EQ(Text("ML7ExtractMediumAsc", {1, ""}), Text("ML7ExtractMedium", {1, 0}));
  EXPECT_EQ(Number("ML7CalculateMedium", {1, "Water"}), 7);
  EXPECT_EQ(Text("ML7CalculateMediumAsc", {1, "Water"}), "07");
  // An unknown name gives medium 0 rather than an error.
  EXPECT_EQ(Number("ML7CalculateMedium", {1, "No such medium"}), 0);
  // Reads the name while LNGLanguage is still at its default, so the conversion below can be
  // compared against it.
  const std::string english = Text("ML7ExtractMedium", {1, 4});
  control_.Put("LNGLanguage", 1);
  EXPECT_EQ(Text("ML7ExtractMedium", {1, 4}), "Wärme_(Rücklauf)");
  EXPECT_EQ(Text("ML7ChangeMediumLanguage", {1, 0, "Wärme_(Rücklauf)"}), english);
}

TEST_F(FieldGettersTest, InterpretMembersFeedTheReceiveClassification) {
  Interpret(SampleAnswer());
  control_.Call("APPInterpretTelegramHex", {"6"});  // fewer than two characters: nothing
  EXPECT_EQ(Number("APPReceiveTest"), 3);

  std::string decimal;
  // Builds the same answer as decimal text, three digits per byte, for APPInterpretTelegramDec.
  for (unsigned char byte : SampleAnswer()) decimal += ByteToDecAsc(byte);
  // Resets to receive code 0 first, so the 3 checked below can only come from the decimal
  // interpretation.
  Interpret({0xE5});
  control_.Call("APPInterpretTelegramDec", {decimal});
  EXPECT_EQ(Number("APPReceiveTest"), 3);
  EXPECT_EQ(Number("APPDataRecordNumber"), 4);

  // More than layer 1 holds: receive code 4 and no answer left to read.
  control_.Call("APPInterpretTelegramHex", {std::string(2 * 6145, '0')});
  // 6145 zero bytes, given as 2 × 6145 hex characters.
  EXPECT_EQ(Number("APPReceiveTest"), 4);
  EXPECT_EQ(Number("APPDataRecordNumber"), -1);
}

}  // namespace
}  // namespace mbus
