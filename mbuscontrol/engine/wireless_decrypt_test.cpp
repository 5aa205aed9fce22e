#include "mbuscontrol/engine/wireless_decrypt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mbuscontrol/engine/des.h"
#include "mbuscontrol/engine/options.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

constexpr int kCapacity = 6144;  // the size of layer 1's receive buffer

Bytes FromHex(const std::string& hex) {
  Bytes bytes;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// A receive buffer holding a frame; the bytes behind the frame are filled with a pattern, so a
// routine that reads past the frame would pick up something visible.
struct Received {
  explicit Received(const Bytes& frame) : buffer(kCapacity, 0xA5) {
    std::memcpy(buffer.data(), frame.data(), frame.size());
    count = static_cast<int32_t>(frame.size());
  }
  Bytes Frame() const { return Bytes(buffer.begin(), buffer.begin() + count); }
  Bytes buffer;
  int32_t count;
};

// Closes a long frame: length fields from its size, checksum and stop byte appended.
Bytes CloseFrame(Bytes frame) {
  const auto length = static_cast<unsigned char>(frame.size() - 4);
  frame[1] = frame[2] = length;
  unsigned sum = 0;
  for (size_t i = 4; i < frame.size(); ++i) sum += frame[i];
  frame.push_back(static_cast<unsigned char>(sum));
  frame.push_back(0x16);
  return frame;
}

// Expects a well-formed long frame: 68 L L 68, L = n - 6, checksum and stop byte.
void ExpectValidLongFrame(const Bytes& frame) {
  ASSERT_GE(frame.size(), 9u);
  EXPECT_EQ(frame[0], 0x68);
  EXPECT_EQ(frame[3], 0x68);
  EXPECT_EQ(frame[1], frame.size() - 6);
  EXPECT_EQ(frame[2], frame.size() - 6);
  unsigned sum = 0;
  for (size_t i = 4; i + 2 < frame.size(); ++i) sum += frame[i];
  EXPECT_EQ(frame[frame.size() - 2], static_cast<unsigned char>(sum));
  EXPECT_EQ(frame.back(), 0x16);
}

class WirelessDecryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMBusOptions();
    ResetMBusKeys();
  }
  void TearDown() override { ResetMBusKeys(); }
};

// --- DES-protected and scrambled frames ------------------------------------------------------

// The 32 protected bytes used below: the three ECB blocks of the FIPS 81 example under key
// 0123456789ABCDEF, then the first one again.
const char kFipsCipher[] = "3FA40E8A984D48156A271787AB8883F9893D51EC4B563B533FA40E8A984D4815";
const char kFipsPlain[] = "4E6F77206973207468652074696D6520666F7220616C6C204E6F772069732074";

// A 54-byte radio frame: header up to the signature, marker byte, 32 protected bytes.
Bytes RadioFrame(unsigned char version, unsigned char marker, const Bytes& block) {
  Bytes frame = FromHex(
      "68303068080172"
      "78563412"
      "2D2C");
  frame.push_back(version);
  frame.insert(frame.end(), {0x07, 0x21, 0x00, 0x00, 0x00, marker});
  frame.insert(frame.end(), block.begin(), block.end());
  return CloseFrame(frame);
}

TEST_F(WirelessDecryptTest, DesFrameIsDecryptedInCbcModeAndClosedAs53Bytes) {
  MBusDESKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  // CBC with a zero vector: block i = D(c[i]) XOR c[i-1], and D(c[i]) is the FIPS plaintext.
  const Bytes cipher = FromHex(kFipsCipher);
  Bytes plain = FromHex(kFipsPlain);
  for (int i = 8; i < 32; ++i) plain[i] ^= cipher[i - 8];

  for (unsigned char version : {0x41, 0x54, 0x91}) {
    SCOPED_TRACE(version);
    Received received(RadioFrame(version, 0x2F, cipher));
    ASSERT_EQ(received.count, 54);
    DESCheckAndDecryptRadioTelegram(received.buffer.data(), kCapacity, received.count);

    const Bytes frame = received.Frame();
    ASSERT_EQ(frame.size(), 53u);
    ExpectValidLongFrame(frame);
    EXPECT_EQ(frame[1], 0x2F);
    EXPECT_EQ(Bytes(frame.begin() + 19, frame.begin() + 49),
              Bytes(plain.begin(), plain.begin() + 30));
    EXPECT_EQ(frame[49], 0x2F);  // the marker takes P30's place
    EXPECT_EQ(frame[50], plain[31]);
  }
}

TEST_F(WirelessDecryptTest, DesDecryptionMatchesEncryptionWithAnyKey) {
  MBusDESKey = {0x13, 0x34, 0x57, 0x79, 0x9B, 0xBC, 0xDF, 0xF1};
  Bytes plain(32);
  for (int i = 0; i < 32; ++i) plain[i] = static_cast<unsigned char>(7 * i + 3);
  Bytes cipher = plain;
  unsigned char chain[8] = {};
  for (int block = 0; block < 4; ++block) {
    unsigned char* bytes = cipher.data() + 8 * block;
    for (int j = 0; j < 8; ++j) bytes[j] ^= chain[j];
    DESCryptBlock(1, MBusDESKey.data(), bytes);
    std::memcpy(chain, bytes, 8);
  }
  Received received(RadioFrame(0x41, 0x0F, cipher));
  DESCheckAndDecryptRadioTelegram(received.buffer.data(), kCapacity, received.count);
  ASSERT_EQ(received.count, 53);
  EXPECT_EQ(Bytes(received.buffer.begin() + 19, received.buffer.begin() + 49),
            Bytes(plain.begin(), plain.begin() + 30));
}

TEST_F(WirelessDecryptTest, OtherVersionsAreDescrambledWithoutKey) {
  MBusDESKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  Bytes block(32, 0);
  block[0] = 0x55;
  Received received(RadioFrame(0x07, 0x0F, block));
  DESCheckAndDecryptRadioTelegram(received.buffer.data(), kCapacity, received.count);

  const Bytes frame = received.Frame();
  ASSERT_EQ(frame.size(), 53u);
  ExpectValidLongFrame(frame);
  EXPECT_EQ(frame[1], 0x2F);
  EXPECT_EQ(frame[19], 0x02);
  EXPECT_EQ(frame[20], 0x6C);
}

TEST_F(WirelessDecryptTest, DesMemberLeavesFramesThatDoNotQualifyAlone) {
  MBusDESKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  const Bytes cipher = FromHex(kFipsCipher);
  const Bytes good = RadioFrame(0x41, 0x0F, cipher);

  Bytes zero_block = cipher;
  std::fill(zero_block.begin(), zero_block.begin() + 8, 0);  // b20..b27 all zero
  Bytes longer = good;
  longer.insert(longer.begin() + 51, 0x00);  // 55 bytes
  longer = CloseFrame(Bytes(longer.begin(), longer.end() - 2));
  Bytes other_length = good;
  other_length[1] = other_length[2] = 0x31;  // L other than 30h

  struct Case {
    const char* name;
    Bytes frame;
  } cases[] = {
      {"b20..b27 zero", RadioFrame(0x41, 0x0F, zero_block)},
      {"marker nibble not F", RadioFrame(0x41, 0x0E, cipher)},
      {"55 bytes", longer},
      {"L other than 30h", other_length},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Received received(c.frame);
    DESCheckAndDecryptRadioTelegram(received.buffer.data(), kCapacity, received.count);
    EXPECT_EQ(received.Frame(), c.frame);
  }

  // Eight bytes FFh switch the DES member off for every frame, scrambled ones included.
  MBusDESKey.fill(0xFF);
  for (const Bytes& frame : {good, RadioFrame(0x07, 0x0F, cipher)}) {
    Received received(frame);
    DESCheckAndDecryptRadioTelegram(received.buffer.data(), kCapacity, received.count);
    EXPECT_EQ(received.Frame(), frame);
  }
}

TEST(DescrambleRadioData, ZeroBytesGiveTheDateHeaderAndTheGeneratorSequence) {
  Bytes data(32, 0);
  DescrambleRadioData(data.data());
  EXPECT_EQ(data, FromHex("026C85BCBCEBD72B4672B93A20FEAB8DCAC12D2DC4C3BFA58E7EE127A88013A8"));
}

TEST(DescrambleRadioData, FirstWordAlwaysBecomesDateHeader) {
  Bytes data = FromHex(kFipsPlain);
  DescrambleRadioData(data.data());
  EXPECT_EQ(data[0], 0x02);
  EXPECT_EQ(data[1], 0x6C);
}

// --- PRIOS frames --------------------------------------------------------------------------

// Fields of a PRIOS frame. The plain records before the PRIOS block hold fixed test values.
struct PriosFields {
  int length = 71;                              // L; the frame has L + 6 bytes
  unsigned char type = 0xA6;                    // message type b59
  unsigned char vif = 0x13;                     // H = b63
  Bytes address = FromHex("785634122D2C1B07");  // b7..b14: identification, manufacturer, ...
};

const char kPlainRecords[] =
    "0C7801020304"
    "03FD2C112233"
    "42FD624455"
    "02FD246677"
    "01FD6F88"
    "02FD179900"
    "0F";

// A PRIOS frame with the given bytes from b64 on (cut or padded with 00 to the length field).
Bytes PriosFrame(const PriosFields& fields, const Bytes& from64) {
  Bytes frame = FromHex("68000068080172");
  frame.insert(frame.end(), fields.address.begin(), fields.address.end());
  frame.insert(frame.end(), {0x2A, 0x00, 0x00, 0x00});
  const Bytes records = FromHex(kPlainRecords);
  frame.insert(frame.end(), records.begin(), records.end());
  frame.insert(frame.end(), {'P', 'R', 'I', 'O', 'S', '1', '0', '0'});
  frame.insert(frame.end(), {fields.type, 0x11, 0x22, 0x33, fields.vif});
  EXPECT_EQ(frame.size(), 64u);
  frame.insert(frame.end(), from64.begin(), from64.end());
  frame.resize(fields.length + 4, 0x00);
  return CloseFrame(frame);
}

uint32_t Word(const Bytes& bytes, int first) {
  return (uint32_t{bytes[first]} << 24) | (uint32_t{bytes[first + 1]} << 16) |
         (uint32_t{bytes[first + 2]} << 8) | bytes[first + 3];
}

// A key whose stream state for the frame is state: Ka = state XOR W1 XOR W2 XOR T, Kb = 0.
MBusKey KeyForState(const Bytes& frame, uint32_t state) {
  const uint32_t ka = state ^ Word(frame, 7) ^ Word(frame, 11) ^ Word(frame, 59);
  return {static_cast<unsigned char>(ka >> 24),
          static_cast<unsigned char>(ka >> 16),
          static_cast<unsigned char>(ka >> 8),
          static_cast<unsigned char>(ka),
          0,
          0,
          0,
          0};
}

void UseUserKey(const MBusKey& key) {
  MBusPRPasswordOption = 2;
  MBusPRKey = key;
  MBusPRKeyDigits = 16;
}

Bytes RunPrios(const Bytes& frame, int capacity = kCapacity) {
  Received received(frame);
  PRIOSCheckAndDecryptRadioTelegram(received.buffer.data(), capacity, received.count);
  return received.Frame();
}

// The key stream bytes 0..10 for the frame under the current keys, read back from a decryption
// of zero bytes whose first byte is not 4Bh (such a frame is closed as 77 bytes with the stream).
Bytes KeyStream(const PriosFields& fields) {
  PriosFields zero = fields;
  zero.length = 71;
  const Bytes decrypted = RunPrios(PriosFrame(zero, Bytes(11, 0)));
  EXPECT_NE(decrypted[64], 0x4B);
  return Bytes(decrypted.begin() + 64, decrypted.begin() + 75);
}

// A PRIOS frame whose decrypted b64..b74 are 4Bh and the payload P0..P9 = 10h..19h.
Bytes KnownLayoutFrame(const PriosFields& fields) {
  const Bytes stream = KeyStream(fields);
  Bytes from64 = {0x4B, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19};
  for (size_t i = 0; i < from64.size(); ++i) from64[i] ^= stream[i];
  return PriosFrame(fields, from64);
}

TEST_F(WirelessDecryptTest, PriosKeyStreamFollowsTheShiftRegister) {
  // Key streams worked out bit by bit from the register's rule (taps at bits 1, 2, 11 and 31).
  struct Case {
    uint32_t state;
    const char* stream;
  } cases[] = {{1, "72F49AB2"}, {2, "E5E93564"}, {0x800, "B97A46CE"}, {0x80000000, "B97A4D59"}};
  const Bytes frame = PriosFrame(PriosFields{}, Bytes(11, 0));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    UseUserKey(KeyForState(frame, c.state));
    const Bytes decrypted = RunPrios(frame);
    ASSERT_EQ(decrypted.size(), 77u);
    EXPECT_EQ(Bytes(decrypted.begin() + 64, decrypted.begin() + 68), FromHex(c.stream));
  }
}

TEST_F(WirelessDecryptTest, SappelDeviceTypeSeedsFromTheDecimalIdentification) {
  PriosFields fields;
  fields.address = FromHex("78563412304C8007");
  const Bytes frame = PriosFrame(fields, Bytes(11, 0));
  // Identification 12345678 = 00BC614Eh: W2 = 30 4C 4E 61, W1 = BC 00 00 00.
  const uint32_t ka = 1u ^ 0xBC000000u ^ 0x304C4E61u ^ Word(frame, 59);
  UseUserKey({static_cast<unsigned char>(ka >> 24), static_cast<unsigned char>(ka >> 16),
              static_cast<unsigned char>(ka >> 8), static_cast<unsigned char>(ka), 0, 0, 0, 0});
  EXPECT_EQ(RunPrios(frame)[64], 0x72);
}

TEST_F(WirelessDecryptTest, BuiltInKeyTriesTheSecondStreamWhenTheFirstFindsNoLayout) {
  const Bytes zero = PriosFrame(PriosFields{}, Bytes(11, 0));
  MBusPRPasswordOption = 1;
  MBusPRBuiltInKey = KeyForState(zero, 1);  // first stream starts 72h
  // Second stream: state W1 ^ W2 ^ T ^ value = 2, starting E5h.
  MBusPRBuiltInValue = 2u ^ Word(zero, 7) ^ Word(zero, 11) ^ Word(zero, 59);
  EXPECT_EQ(RunPrios(zero)[64], 0xE5);

  // When the first stream decrypts b64 to 4Bh, the first copy is taken.
  Bytes marked = PriosFrame(PriosFields{}, {0x4B ^ 0x72});
  const Bytes reencoded = RunPrios(marked);
  ASSERT_EQ(reencoded.size(), 70u);  // type A6 records, not the 77-byte close
  EXPECT_EQ(reencoded[25], 0x04);
  EXPECT_EQ(reencoded[26], 0x13);
}

TEST_F(WirelessDecryptTest, ShortUserKeyReplacesOnlyItsLeadingBytes) {
  const Bytes frame = PriosFrame(PriosFields{}, Bytes(11, 0));
  MBusPRBuiltInKey = {0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7};
  MBusPRPasswordOption = 2;
  MBusPRKey = {0xC0, 0xC1, 0xC2, 0xC3, 0xC4, 0xC5, 0xC6, 0xC7};
  MBusPRKeyDigits = 4;
  const Bytes with_short_key = RunPrios(frame);

  UseUserKey({0xC0, 0xC1, 0xB2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7});
  EXPECT_EQ(RunPrios(frame), with_short_key);
  UseUserKey({0xC0, 0xC1, 0xC2, 0xB3, 0xB4, 0xB5, 0xB6, 0xB7});
  EXPECT_NE(RunPrios(frame), with_short_key);
}

TEST_F(WirelessDecryptTest, PriosFrameWithoutKnownLayoutIsClosedAs77Bytes) {
  const Bytes zero = PriosFrame(PriosFields{}, Bytes(11, 0));
  UseUserKey(KeyForState(zero, 1));
  for (int length : {69, 71, 90}) {
    SCOPED_TRACE(length);
    PriosFields fields;
    fields.length = length;
    const Bytes frame = PriosFrame(fields, Bytes(11, 0));
    const Bytes decrypted = RunPrios(frame);
    ASSERT_EQ(decrypted.size(), 77u);
    ExpectValidLongFrame(decrypted);
    EXPECT_EQ(Bytes(decrypted.begin() + 4, decrypted.begin() + 64),
              Bytes(frame.begin() + 4, frame.begin() + 64));
    EXPECT_EQ(decrypted[64], 0x72);
  }
}

TEST_F(WirelessDecryptTest, PriosPayloadIsReencodedAsRecordsByMessageType) {
  const Bytes zero = PriosFrame(PriosFields{}, Bytes(11, 0));
  UseUserKey(KeyForState(zero, 0x12345678));
  const Bytes plain_records = FromHex(kPlainRecords);
  const Bytes identification(plain_records.begin(), plain_records.begin() + 6);
  const Bytes kept(plain_records.begin() + 6, plain_records.begin() + 31);

  struct Case {
    int length;
    unsigned char type;
    unsigned char vif;
    const char* records;  // the records after the identification record
  } cases[] = {
      {71, 0xA6, 0x13,
       "041310111213"
       "041314151617"
       "015A18"
       "015E19"},
      {71, 0xA1, 0x13,
       "041310111213"
       "C4011314151617"
       "C2016CF8F9"},
      {71, 0xA2, 0x13,
       "041310111213"
       "84011314151617"
       "82016CF8FF"},
      {71, 0xA3, 0x13,
       "041310111213"
       "441314151617"
       "426CF8FF"},
      {71, 0xA4, 0x13,
       "041310111213"
       "84101314151617"
       "026C1819"},
      {71, 0xA5, 0x13,
       "041310111213"
       "84201314151617"
       "026C1819"},
      {71, 0xA0, 0x13, "041310111213"},
      {71, 0xB7, 0x13, "041310111213"},
      {71, 0xA1, 0x8A,
       "04FB0A10111213"
       "C401FB0A14151617"
       "C2016CF8F9"},
      {70, 0xA6, 0x13, "041310111213"},  // L below 71: type A0 whatever b59 holds
      {66, 0xA6, 0x8A, "04FB0A10111213"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "L " << c.length << " type " << int{c.type} << " H " << int{c.vif});
    PriosFields fields;
    fields.length = c.length;
    fields.type = c.type;
    fields.vif = c.vif;
    const Bytes frame = KnownLayoutFrame(fields);
    const Bytes decrypted = RunPrios(frame);

    Bytes expected(frame.begin(), frame.begin() + 19);
    expected.insert(expected.end(), identification.begin(), identification.end());
    const Bytes records = FromHex(c.records);
    expected.insert(expected.end(), records.begin(), records.end());
    expected.insert(expected.end(), kept.begin(), kept.end());
    EXPECT_EQ(decrypted, CloseFrame(expected));
  }
}

TEST_F(WirelessDecryptTest, PriosMemberLeavesFramesThatDoNotQualifyAlone) {
  const Bytes good = PriosFrame(PriosFields{}, Bytes(11, 0));
  UseUserKey(KeyForState(good, 1));
  ASSERT_NE(RunPrios(good), good);

  for (int index :
       {19, 20, 25, 26, 27, 31, 32, 33, 36, 37, 38, 41, 42, 43, 45, 46, 47, 50, 51, 58}) {
    SCOPED_TRACE(index);
    Bytes frame = good;
    frame[index] ^= 0x01;
    EXPECT_EQ(RunPrios(frame), frame);
  }

  MBusPRPasswordOption = 0;
  EXPECT_EQ(RunPrios(good), good);
}

TEST_F(WirelessDecryptTest, PriosFrameShorterThanWhatTheRebuildReadsIsLeftAlone) {
  const Bytes good = PriosFrame(PriosFields{}, Bytes(11, 0));
  UseUserKey(KeyForState(good, 1));  // b64 decrypts to 72h: the 77-byte rebuild

  // A qualifying frame in the buffer with fewer bytes received than qualification reads.
  Received stale(good);
  stale.count = 62;
  PRIOSCheckAndDecryptRadioTelegram(stale.buffer.data(), kCapacity, stale.count);
  EXPECT_EQ(stale.count, 62);
  EXPECT_EQ(stale.buffer, Received(good).buffer);

  // Fewer bytes received than the length field says (the stream would run past them), though
  // enough for the rebuild.
  PriosFields long_fields;
  long_fields.length = 90;
  const Bytes long_frame = PriosFrame(long_fields, Bytes(11, 0));
  Received cut(long_frame);
  cut.count = 76;
  PRIOSCheckAndDecryptRadioTelegram(cut.buffer.data(), kCapacity, cut.count);
  EXPECT_EQ(cut.count, 76);
  EXPECT_EQ(cut.buffer, Received(long_frame).buffer);

  // A complete frame too short for the 77-byte rebuild (which sums b4..b74).
  PriosFields short_fields;
  short_fields.length = 68;
  const Bytes short_frame = PriosFrame(short_fields, Bytes(11, 0));
  EXPECT_EQ(RunPrios(short_frame), short_frame);

  // No room for the rebuilt frame.
  EXPECT_EQ(RunPrios(good, 76), good);
}

}  // namespace
}  // namespace mbus
