// The option members through the dispatcher.
#include <gtest/gtest.h>

#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/interface/testing/control_session.h"

namespace mbus {
namespace {

using platform::vb::Variant;

class OptionMembersTest : public ::testing::Test {
 protected:
  // Restores the stored keys, so each test starts from the default DES key that
  // DESKeyTakesSixteenDigitsOnly reads first.
  void TearDown() override { ResetMBusKeys(); }
  platform::automation::Object control_ = testing::NewControl();
  std::string Text(const char* member, std::initializer_list<Variant> args = {}) {
    return control_.Get(member, args).StringValue();
  }
  // Reads the member as a long number through the dispatcher.
  int32_t Number(const char* member) { return control_.Get(member).LongValue(); }
};

TEST_F(OptionMembersTest, FlagsStoreAnyValueAndEveryCreationResetsThem) {
  control_.Put("OPTMessagesOn", 7);
  control_.Put("OPXBreakOption", 1);
  control_.Put("OPXTestOptionsEnable", 0);
  control_.Put("OPTLanguage", 3);
  EXPECT_EQ(Number("OPTMessagesOn"), 7);
  EXPECT_EQ(Number("OPXBreakOption"), 1);
  EXPECT_EQ(Number("OPXREQUDStopByteTwice"), 0);

  // The checks still read through control_. Creating a second control resets the process-wide
  // options for every control, not just the new one.
  platform::automation::Object second = testing::NewControl();
  EXPECT_EQ(Number("OPTMessagesOn"), 0);
  EXPECT_EQ(Number("OPTOnlyVIFUnitsWithoutMultiplier"), 1);
  EXPECT_EQ(Number("OPTAutoREQUD1"), 1);
  EXPECT_EQ(Number("OPXTestOptionsEnable"), 1);
  EXPECT_EQ(Number("OPXBreakOption"), 0);
  EXPECT_EQ(Number("LNGLanguage"), 0);
}

TEST_F(OptionMembersTest, LanguageTakesZeroToEightUnderBothNames) {
  control_.Put("OPTLanguage", 2);
  EXPECT_EQ(Number("LNGLanguage"), 2);
  // Both 9 and -1 fall outside 0 to 8, so the language stays 2.
  control_.Put("LNGLanguage", 9);
  control_.Put("OPTLanguage", -1);
  EXPECT_EQ(Number("OPTLanguage"), 2);
  EXPECT_EQ(Number("OPTNumberOfLanguages"), 9);
  EXPECT_EQ(Number("LNGNumberOfLanguages"), 9);
}

TEST_F(OptionMembersTest, DESKeyTakesSixteenDigitsOnly) {
  EXPECT_EQ(Text("OPTDESKey"), "FFFFFFFFFFFFFFFF");
  control_.Put("OPTDESKey", "0123456789abcdef");
  EXPECT_EQ(Text("OPTDESKey"), "0123456789ABCDEF");
  EXPECT_TRUE(MBusDESKeySet());
  // Fifteen digits are refused and the earlier key stays.
  control_.Put("OPTDESKey", "0123456789abcde");
  EXPECT_EQ(Text("OPTDESKey"), "0123456789ABCDEF");
  control_.Put("OPTDESKey", "FFFFFFFFFFFFFFFF");
  // Storing all F digits makes MBusDESKeySet report false again.
  EXPECT_FALSE(MBusDESKeySet());
}

TEST_F(OptionMembersTest, DESBlockRoundTripsAndRefusesOtherLengths) {
  const std::string key = "133457799BBCDFF1";
  // The worked example of the DES standard's tutorial literature.
  const std::string cipher = Text("OPTDESEncryption", {1, key, "0123456789ABCDEF"});
  EXPECT_EQ(cipher, "85E813540F0AB405");
  EXPECT_EQ(Text("OPTDESEncryption", {0, key, cipher}), "0123456789ABCDEF");
  // A 15-digit block and a 17-digit key each give an empty result.
  EXPECT_EQ(Text("OPTDESEncryption", {1, key, "0123456789ABCDE"}), "");
  EXPECT_EQ(Text("OPTDESEncryption", {1, key + "0", "0123456789ABCDEF"}), "");
  EXPECT_EQ(Text("OPTDESKey"), "FFFFFFFFFFFFFFFF");  // the stored key is not used
}

// Expected values from `openssl enc -des-cbc -nopad` with the first 8 bytes as IV.
TEST_F(OptionMembersTest, DESChainedAgainstOpenssl) {
  const std::string key = "133457799BBCDFF1";
  const std::string plain = "0123456789ABCDEF8899AABBCCDDEEFF0102030405060708";
  const std::string cipher = "0123456789ABCDEF08AD0AE1AF71DBA747870736ADE69224";
  EXPECT_EQ(Text("OPTDESEncryptionCBC", {1, key, plain}), cipher);
  EXPECT_EQ(Text("OPTDESEncryptionCBC", {0, key, cipher}), plain);
  // With only the 8 starting bytes there is no block to encipher.
  EXPECT_EQ(Text("OPTDESEncryptionCBC", {1, key, "0123456789ABCDEF"}), "0123456789ABCDEF");
  // A trailing short block stays as it is when enciphering.
  EXPECT_EQ(Text("OPTDESEncryptionCBC", {1, key, plain + "AA"}), cipher + "AA");
  // A 15-digit key is refused and the result is empty.
  EXPECT_EQ(Text("OPTDESEncryptionCBC", {1, "133457799BBCDFF", plain}), "");
}

TEST_F(OptionMembersTest, PriosKeyPadsAnOddDigit) {
  // The odd digit is dropped, its byte stays 0, and the digit count rounds up to 4.
  control_.Put("OPTPRKey", "12A");
  EXPECT_EQ(Text("OPTPRKey"), "1200");
  EXPECT_EQ(MBusPRKeyDigits, 4);
  control_.Put("OPTPRKey", "");
  EXPECT_EQ(Text("OPTPRKey"), "0000");  // key bytes 0, digit count kept
  // Only the first 16 digits are kept.
  control_.Put("OPTPRKey", "00112233445566778899");
  EXPECT_EQ(Text("OPTPRKey"), "0011223344556677");
  control_.Put("OPTPRPasswordOption", 2);
  EXPECT_EQ(Number("OPTPRPasswordOption"), 2);
}

TEST_F(OptionMembersTest, VIFWithoutMultiplier) {
  struct Case {
    const char* vib;
    const char* result;
  } cases[] = {{"04", "03"}, {"05", "03"}, {"03", "03"}, {"0405", "0305"},
               {"FB", "FB"}, {"FD", "FD"}, {"zz", ""},   {"", ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(Text("OPTCalcVIFUnitWithoutMultiplier", {c.vib}), c.result) << c.vib;
  }
}

}  // namespace
}  // namespace mbus
