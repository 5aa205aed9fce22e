/*
 * Checks the engine-wide settings: the exported layout of both option records, what each of the
 * two reset functions restores and what it leaves alone, how the built-in PRIOS values are read
 * from the environment, the FFh rule of the DES key and the cut of the debug file name. Every test
 * writes process-wide globals, so the fixture resets both groups after each test and later tests
 * start from defaults.
 */
#include "mbuscontrol/engine/options.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace mbus {
namespace {

// The option records are exported as they are: eleven and twenty-six 32-bit values in order.
static_assert(sizeof(MBusOptionStruct) == 11 * 4);
// Pinning the offsets of the last option and of chosen test options makes a reordered or inserted
// field fail the build, not only a change of size.
static_assert(offsetof(MBusOptionStruct, OPTOnlyVIFUnitsWithoutMultiplier) == 10 * 4);
static_assert(sizeof(MBusTestOptionStruct) == 26 * 4);
static_assert(offsetof(MBusTestOptionStruct, OPXREQUDStartByteWrong) == 17 * 4);
static_assert(offsetof(MBusTestOptionStruct, OPXBreakOption) == 25 * 4);

class OptionsTest : public ::testing::Test {
 protected:
  // ResetMBusKeys reads the environment again, so it gives the published defaults only while the
  // two variables are unset.
  void TearDown() override {
    ResetMBusOptions();
    ResetMBusKeys();
  }
};

// Reads the fields of a record of 32-bit values in their exported order.
template <typename Record>
std::vector<int32_t> Fields(const Record& record) {
  // One int32 per four bytes; this holds because the static_asserts show that the records hold
  // only int32 fields with no padding.
  std::vector<int32_t> fields(sizeof(Record) / 4);
  std::memcpy(fields.data(), &record, sizeof(Record));
  return fields;
}

TEST_F(OptionsTest, ResetRestoresEveryOptionAndTestOptionDefault) {
  // Filling every byte with 5Ah gives each field a value that no default has, so only a field that
  // the reset really writes can pass.
  std::memset(static_cast<void*>(&MBusOption), 0x5A, sizeof MBusOption);
  std::memset(static_cast<void*>(&MBusTestOption), 0x5A, sizeof MBusTestOption);
  ResetMBusOptions();

  std::vector<int32_t> options(11, 1);
  options[0] = 0;  // OPTMessagesOn
  EXPECT_EQ(Fields(MBusOption), options);
  std::vector<int32_t> test_options(26, 0);
  test_options[0] = 1;  // OPXTestOptionsEnable
  EXPECT_EQ(Fields(MBusTestOption), test_options);
}

TEST_F(OptionsTest, ResettingOptionsKeepsTheKeysAndResettingKeysRestoresStartValues) {
  MBusDESKey = {1, 2, 3, 4, 5, 6, 7, 8};
  MBusPRKey = {9, 9, 9, 9, 9, 9, 9, 9};
  MBusPRKeyDigits = 4;
  MBusPRPasswordOption = 2;
  MBusPRBuiltInKey = {};
  MBusPRBuiltInValue = 7;
  SetMBusDebugFileName("/tmp/mbus.log");

  // ResetMBusOptions must leave the keys, the password option and the debug name as they were;
  // only ResetMBusKeys restores them.
  ResetMBusOptions();
  EXPECT_TRUE(MBusDESKeySet());
  EXPECT_EQ(MBusPRPasswordOption, 2);
  EXPECT_STREQ(MBusDebugFileName, "/tmp/mbus.log");

  ResetMBusKeys();
  EXPECT_EQ(MBusDESKey, (MBusKey{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_FALSE(MBusDESKeySet());
  EXPECT_EQ(MBusPRKey, MBusKey{});
  EXPECT_EQ(MBusPRKeyDigits, 0);
  EXPECT_EQ(MBusPRPasswordOption, 0);
  EXPECT_EQ(MBusPRBuiltInKey, (MBusKey{0x39, 0xBC, 0x8A, 0x10, 0xE6, 0x6D, 0x83, 0xF8}));
  // 0xB71F0AE8 is 0x51728910 XOR 0xE66D83F8, the folded default of options.cpp.
  EXPECT_EQ(MBusPRBuiltInValue, 0xB71F0AE8u);
  EXPECT_STREQ(MBusDebugFileName, "");
}

// The built-in PRIOS values are installation settings; anything but the right number of
// hexadecimal digits leaves the default.
TEST_F(OptionsTest, BuiltInPriosValuesComeFromTheEnvironment) {
  const MBusKey defaultKey = {0x39, 0xBC, 0x8A, 0x10, 0xE6, 0x6D, 0x83, 0xF8};
  struct Case {
    const char* key;
    const char* value;
    MBusKey expectedKey;
    uint32_t expectedValue;
  };
  // The cases are mixed-case digits, empty text, one digit too few or too many, a non-hex 'G', and
  // "0x123456", which has eight characters but fails on 'x'. Key and value fall back each on its
  // own.
  const Case cases[] = {
      {"0123456789abcdEF",
       "A1B2C3D4",
       {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF},
       0xA1B2C3D4u},
      {"", "", defaultKey, 0xB71F0AE8u},
      {"0123456789ABCDE", "A1B2C3D4E", defaultKey, 0xB71F0AE8u},
      {"0123456789ABCDEG", "0x123456", defaultKey, 0xB71F0AE8u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    // Overwrite 1 replaces the previous case's text, and only ResetMBusKeys reads it.
    setenv(kMBusPRBuiltInKeySetting, c.key, 1);
    setenv(kMBusPRBuiltInValueSetting, c.value, 1);
    ResetMBusKeys();
    EXPECT_EQ(MBusPRBuiltInKey, c.expectedKey);
    EXPECT_EQ(MBusPRBuiltInValue, c.expectedValue);
  }
  unsetenv(kMBusPRBuiltInKeySetting);
  unsetenv(kMBusPRBuiltInValueSetting);
  ResetMBusKeys();
  EXPECT_EQ(MBusPRBuiltInKey, defaultKey);
  EXPECT_EQ(MBusPRBuiltInValue, 0xB71F0AE8u);
}

TEST_F(OptionsTest, OnlyEightBytesFFhMeanNoDesKey) {
  // A single byte other than FFh already counts as a key.
  MBusDESKey = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFE};
  EXPECT_TRUE(MBusDESKeySet());
  MBusDESKey = {};
  EXPECT_TRUE(MBusDESKeySet());
  MBusDESKey.fill(0xFF);
  EXPECT_FALSE(MBusDESKeySet());
}

TEST_F(OptionsTest, DebugFileNameIsCutTo289Characters) {
  // Exactly kMBusDebugFileNameMax characters fit whole; characters beyond that are dropped and the
  // terminating zero stays.
  const std::string fits(kMBusDebugFileNameMax, 'a');
  SetMBusDebugFileName(fits);
  EXPECT_EQ(std::string(MBusDebugFileName), fits);
  SetMBusDebugFileName(fits + "bcd");
  EXPECT_EQ(std::string(MBusDebugFileName), fits);
  SetMBusDebugFileName("");
  EXPECT_STREQ(MBusDebugFileName, "");
}

}  // namespace
}  // namespace mbus
