// The option members: the global option flags and test options, the language, the DES and
// PRIOS keys, and three calculators (a VIF without multiplier, one DES block, DES chained).
#include <cstdint>
#include <string>

#include "mbuscontrol/engine/des.h"
#include "mbuscontrol/engine/language_texts.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/value_information.h"
#include "mbuscontrol/interface/control_state.h"
#include "mbuscontrol/interface/member_call.h"
#include "mbuscontrol/interface/text_helpers.h"

namespace mbus {
namespace {

// LanguagePut accepts only 0 to 8, and both language-count getters report this value.
constexpr int32_t kNumberOfLanguages = 9;
// Cap handed to LowBytes for DES key and value texts; the chained calculator refuses a value text
// that reaches it.
constexpr std::size_t kDESTextMax = 4096;
constexpr std::size_t kVIBTextMax = 65536;

// Get and put of one field of MBusOption or MBusTestOption: a put stores any value.
template <int32_t MBusOptionStruct::*Field>
void OptionGet(const MemberArgs&, MemberResult* result) {
  result->number = MBusOption.*Field;
}
template <int32_t MBusOptionStruct::*Field>
void OptionPut(const MemberArgs& args, MemberResult*) {
  MBusOption.*Field = args[0].number;
}
template <int32_t MBusTestOptionStruct::*Field>
void TestOptionGet(const MemberArgs&, MemberResult* result) {
  result->number = MBusTestOption.*Field;
}
template <int32_t MBusTestOptionStruct::*Field>
void TestOptionPut(const MemberArgs& args, MemberResult*) {
  MBusTestOption.*Field = args[0].number;
}

// Eight bytes of a 16-character text, pair by pair (a bad pair gives 0).
MBusKey KeyBytes(const std::string& text) {
  MBusKey key{};
  // The loop stops at the last complete pair. Bytes without a pair stay 0, so "12A" gives 0x12
  // followed by seven zero bytes.
  for (std::size_t i = 0; i < key.size() && 2 * i + 1 < text.size(); ++i) {
    HexAscToByte(text[2 * i], text[2 * i + 1], &key[i]);
  }
  return key;
}

void LanguageGet(const MemberArgs&, MemberResult* result) { result->number = MBusLanguage; }

void LanguagePut(const MemberArgs& args, MemberResult*) {
  // An out-of-range value is ignored silently and the previous language stays.
  if (args[0].number >= 0 && args[0].number < kNumberOfLanguages) MBusLanguage = args[0].number;
}

void NumberOfLanguages(const MemberArgs&, MemberResult* result) {
  result->number = kNumberOfLanguages;
}

void OPTCalcVIFUnitWithoutMultiplier(const MemberArgs& args, MemberResult* result) {
  // Without an argument the result text stays empty.
  if (!args[0].present) return;
  std::vector<unsigned char> bytes = ReadHexBytes(LowBytes(args[0].text, kVIBTextMax));
  // A text with no readable hex bytes, such as "zz" in the tests, gives an empty result.
  if (bytes.empty()) return;
  const unsigned char vif = bytes[0];
  // 0xFB and 0xFD are extension VIFs: their multiplier is checked together with the following VIFE
  // byte.
  const bool extended = vif == 0xFB || vif == 0xFD;
  // A lone extension VIF has no VIFE to check: it stays as it is.
  if (!(extended && bytes.size() < 2)) {
    // With a single byte, 0 stands in as the VIFE.
    const int multiplier = VIBMultiplierCheck(vif, bytes.size() > 1 ? bytes[1] : 0, 1);
    // A multiplier of 10 lowers the code by 1 and 100 lowers it by 2; any other multiplier leaves
    // the bytes alone. The tests show 0x04 becoming 0x03 and 0x05 becoming 0x03.
    const int step = multiplier == 10 ? 1 : multiplier == 100 ? 2 : 0;
    // The mask ignores the extension bit, so a primary VIF such as 0x84 becomes 0x83 and keeps its
    // bit 7.
    if (step != 0 && (vif & 0x7F) < 0x7B) {
      bytes[0] = static_cast<unsigned char>(vif - step);
    } else if (step != 0 && extended) {
      bytes[1] = static_cast<unsigned char>(bytes[1] - step);
    }
  }
  // All bytes are returned, later ones unchanged: "0405" gives "0305".
  result->text = BytesToHexAsc(bytes.data(), bytes.size());
}

void OPTDESKeyGet(const MemberArgs&, MemberResult* result) {
  // Always 16 hex digits, shown upper-case by the tests.
  result->text = BytesToHexAsc(MBusDESKey.data(), MBusDESKey.size());
}

void OPTDESKeyPut(const MemberArgs& args, MemberResult*) {
  const std::string text = LowBytes(args[0].text, kDESTextMax);
  // Any length other than 16 leaves the stored key as it was; a 15-digit text changes nothing.
  if (args[0].present && text.size() == 16) MBusDESKey = KeyBytes(text);
}

void OPTDESEncryption(const MemberArgs& args, MemberResult* result) {
  // args[0] picks the direction, args[1] is the key and args[2] the block. The stored MBusDESKey
  // is not used here.
  if (CurrentChannel() == nullptr || !args[1].present || !args[2].present) return;
  const std::string key_text = LowBytes(args[1].text, kDESTextMax);
  const std::string value_text = LowBytes(args[2].text, kDESTextMax);
  // Both texts must be exactly 16 hex digits; otherwise the result stays empty.
  if (key_text.size() != 16 || value_text.size() != 16) return;
  const MBusKey key = KeyBytes(key_text);
  MBusKey block = KeyBytes(value_text);
  // A nonzero args[0] enciphers and zero deciphers.
  DESCryptBlock(args[0].number != 0 ? 1 : 0, key.data(), block.data());
  result->text = BytesToHexAsc(block.data(), block.size());
}

// DES in chained mode: the first 8 bytes start the chain and stay; enciphering goes from the
// front, deciphering takes the blocks from the end (so a trailing short block shifts where
// the blocks lie, which containers rely on).
void OPTDESEncryptionCBC(const MemberArgs& args, MemberResult* result) {
  if (CurrentChannel() == nullptr || !args[1].present || !args[2].present) return;
  const std::string key_text = LowBytes(args[1].text, kDESTextMax);
  const std::string value_text = LowBytes(args[2].text, kDESTextMax);
  if (key_text.size() != 16 || value_text.size() >= kDESTextMax) return;
  const MBusKey key = KeyBytes(key_text);
  // A trailing odd digit is dropped, so 50 digits give n = 25 bytes.
  const std::size_t n = value_text.size() / 2;
  std::vector<unsigned char> data(n);
  for (std::size_t i = 0; i < n; ++i)
    HexAscToByte(value_text[2 * i], value_text[2 * i + 1], &data[i]);
  // Fewer than 16 bytes means no block beyond the starting 8, so the data comes back unchanged.
  if (n >= 16 && args[0].number != 0) {
    // Each full block is XORed with the block before it, which is already enciphered, and then
    // enciphered itself. With n = 25, blocks start at offsets 8 and 16, and byte 24 stays plain.
    for (std::size_t offset = 8; offset + 7 < n; offset += 8) {
      for (int k = 0; k < 8; ++k) data[offset + k] ^= data[offset - 8 + k];
      DESCryptBlock(1, key.data(), &data[offset]);
    }
  } else if (n >= 16) {
    // Going backward keeps the preceding 8 bytes still enciphered when they are XORed in. With n =
    // 25, blocks start at 17 and 9; with n = 24, at 16 and 8. The offset is at least 8 before each
    // subtraction, so the unsigned value never wraps.
    for (std::size_t offset = n - 8; offset >= 8; offset -= 8) {
      DESCryptBlock(0, key.data(), &data[offset]);
      for (int k = 0; k < 8; ++k) data[offset + k] ^= data[offset - 8 + k];
    }
  }
  result->text = BytesToHexAsc(data.data(), n);
}

void OPTPRKeyGet(const MemberArgs&, MemberResult* result) {
  // Only MBusPRKeyDigits / 2 bytes are shown, so after "12A" the text is "1200".
  result->text = BytesToHexAsc(MBusPRKey.data(), static_cast<std::size_t>(MBusPRKeyDigits / 2));
}

void OPTPRKeyPut(const MemberArgs& args, MemberResult*) {
  // The cap of 16 characters limits the key to 8 bytes; a longer text loses its tail.
  const std::string text = args[0].present ? LowBytes(args[0].text, 16) : std::string();
  MBusKey key{};
  // An odd final digit leaves its byte at 0: "12A" gives 0x12, 0x00.
  for (std::size_t i = 0; 2 * i < text.size(); ++i) {
    if (2 * i + 1 < text.size()) HexAscToByte(text[2 * i], text[2 * i + 1], &key[i]);
  }
  // The key is always replaced, so an empty text zeroes every byte.
  MBusPRKey = key;
  // The digit count rounds up to even, so 3 digits give (3 + 1) / 2 * 2 = 4. An empty text keeps
  // the previous count.
  if (!text.empty()) MBusPRKeyDigits = static_cast<int32_t>((text.size() + 1) / 2 * 2);
}

void OPTPRPasswordOptionGet(const MemberArgs&, MemberResult* result) {
  result->number = MBusPRPasswordOption;
}

void OPTPRPasswordOptionPut(const MemberArgs& args, MemberResult*) {
  // Any value is stored, without a range check.
  MBusPRPasswordOption = args[0].number;
}

// Each use expands to a get binding and a put binding under the same name.
#define ORVO_OPTION(name)                                          \
  {#name, MemberKind::kGet, OptionGet<&MBusOptionStruct::name>}, { \
#name, MemberKind::kPut, OptionPut < &MBusOptionStruct::name>  \
  }
#define ORVO_TEST_OPTION(name)                                             \
  {#name, MemberKind::kGet, TestOptionGet<&MBusTestOptionStruct::name>}, { \
#name, MemberKind::kPut, TestOptionPut < &MBusTestOptionStruct::name>  \
  }

}  // namespace

const std::vector<MemberBinding>& OptionMembers() {
  // Built once on first call. A name appears twice where it has both a get and a put, and the OPT
  // and LNG language names share the same functions.
  static const std::vector<MemberBinding> bindings = {
      ORVO_OPTION(OPTMessagesOn),
      ORVO_OPTION(OPTValueAfterErrorVIFE),
      ORVO_OPTION(OPTSearchSlaveListReset),
      ORVO_OPTION(OPTPrimaryAddressSearch),
      ORVO_OPTION(OPTSecondaryAddressSearch),
      ORVO_OPTION(OPTFCBREQUDOption),
      ORVO_OPTION(OPTFCBSNDUDOption),
      ORVO_OPTION(OPTFCBFCVoffat255),
      ORVO_OPTION(OPTAutoREQUD2),
      ORVO_OPTION(OPTAutoREQUD1),
      ORVO_OPTION(OPTOnlyVIFUnitsWithoutMultiplier),
      ORVO_TEST_OPTION(OPXTestOptionsEnable),
      ORVO_TEST_OPTION(OPXSNDUDStartByte1Wrong),
      ORVO_TEST_OPTION(OPXSNDUDStartByte1Twice),
      ORVO_TEST_OPTION(OPXSNDUDStartByte2Wrong),
      ORVO_TEST_OPTION(OPXSNDUDStartByte2Twice),
      ORVO_TEST_OPTION(OPXSNDUDLengthByte1Wrong),
      ORVO_TEST_OPTION(OPXSNDUDLengthByte1Twice),
      ORVO_TEST_OPTION(OPXSNDUDLengthByte2Wrong),
      ORVO_TEST_OPTION(OPXSNDUDLengthByte2Twice),
      ORVO_TEST_OPTION(OPXSNDUDCFieldWrong),
      ORVO_TEST_OPTION(OPXSNDUDCFieldTwice),
      ORVO_TEST_OPTION(OPXSNDUDCIFieldWrong),
      ORVO_TEST_OPTION(OPXSNDUDCIFieldTwice),
      ORVO_TEST_OPTION(OPXSNDUDChecksumWrong),
      ORVO_TEST_OPTION(OPXSNDUDChecksumTwice),
      ORVO_TEST_OPTION(OPXSNDUDStopByteWrong),
      ORVO_TEST_OPTION(OPXSNDUDStopByteTwice),
      ORVO_TEST_OPTION(OPXREQUDStartByteWrong),
      ORVO_TEST_OPTION(OPXREQUDStartByteTwice),
      ORVO_TEST_OPTION(OPXREQUDCFieldWrong),
      ORVO_TEST_OPTION(OPXREQUDCFieldTwice),
      ORVO_TEST_OPTION(OPXREQUDChecksumWrong),
      ORVO_TEST_OPTION(OPXREQUDChecksumTwice),
      ORVO_TEST_OPTION(OPXREQUDStopByteWrong),
      ORVO_TEST_OPTION(OPXREQUDStopByteTwice),
      ORVO_TEST_OPTION(OPXBreakOption),
      {"OPTLanguage", MemberKind::kGet, LanguageGet},
      {"OPTLanguage", MemberKind::kPut, LanguagePut},
      {"LNGLanguage", MemberKind::kGet, LanguageGet},
      {"LNGLanguage", MemberKind::kPut, LanguagePut},
      {"OPTNumberOfLanguages", MemberKind::kGet, NumberOfLanguages},
      {"LNGNumberOfLanguages", MemberKind::kGet, NumberOfLanguages},
      {"OPTCalcVIFUnitWithoutMultiplier", MemberKind::kGet, OPTCalcVIFUnitWithoutMultiplier},
      {"OPTDESKey", MemberKind::kGet, OPTDESKeyGet},
      {"OPTDESKey", MemberKind::kPut, OPTDESKeyPut},
      {"OPTDESEncryption", MemberKind::kGet, OPTDESEncryption},
      {"OPTDESEncryptionCBC", MemberKind::kGet, OPTDESEncryptionCBC},
      {"OPTPRKey", MemberKind::kGet, OPTPRKeyGet},
      {"OPTPRKey", MemberKind::kPut, OPTPRKeyPut},
      {"OPTPRPasswordOption", MemberKind::kGet, OPTPRPasswordOptionGet},
      {"OPTPRPasswordOption", MemberKind::kPut, OPTPRPasswordOptionPut},
  };
  return bindings;
}

}  // namespace mbus
