/*
 * Checks DESCryptBlock against a table of fixed key, plaintext and ciphertext triples in both
 * directions. It also checks a key whose low bits are flipped, a negative mode, and a seeded run
 * of random encrypt-then-decrypt round trips. FromHex turns each 16-digit hex text into the
 * eight-byte Block whose data pointer the tests pass. The function works in place, so each test
 * reuses one Block for encryption and then for decryption.
 */
#include "mbuscontrol/engine/des.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>

namespace mbus {
namespace {

using Block = std::array<uint8_t, 8>;

// Reads exactly eight pairs of hex digits and ignores any characters after the sixteenth; a pair
// that is not hex, or a text shorter than 16 characters, makes std::stoi or substr throw.
Block FromHex(const std::string& hex) {
  Block bytes{};
  for (size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  return bytes;
}

// All fields except source are hex texts for FromHex; source is the label SCOPED_TRACE prints for
// a failing row.
struct KnownAnswer {
  const char* key;
  const char* plain;
  const char* cipher;
  const char* source;
};

// Published known answers: FIPS 81 (ECB example), NIST SP 800-17 (variable plaintext, variable
// key, permutation and substitution tests) and the worked example of the textbooks.
const KnownAnswer kKnownAnswers[] = {
    {"0123456789ABCDEF", "4E6F772069732074", "3FA40E8A984D4815", "FIPS 81 'Now is t'"},
    {"0123456789ABCDEF", "68652074696D6520", "6A271787AB8883F9", "FIPS 81 'he time '"},
    {"0123456789ABCDEF", "666F7220616C6C20", "893D51EC4B563B53", "FIPS 81 'for all '"},
    {"0101010101010101", "8000000000000000", "95F8A5E5DD31D900", "variable plaintext 1"},
    {"0101010101010101", "4000000000000000", "DD7F121CA5015619", "variable plaintext 2"},
    {"0101010101010101", "2000000000000000", "2E8653104F3834EA", "variable plaintext 3"},
    {"8001010101010101", "0000000000000000", "95A8D72813DAA94D", "variable key 1"},
    {"4001010101010101", "0000000000000000", "0EEC1487DD8C26D5", "variable key 2"},
    {"2001010101010101", "0000000000000000", "7AD16FFB79C45926", "variable key 3"},
    {"1007911998190801", "0000000000000000", "2E5A19DB4D1962D6", "permutation"},
    {"1002911698100101", "0000000000000000", "1AEAC39A61F0A464", "permutation"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "690F5B0D9A26939B", "substitution 1"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "7A389D10354BD271", "substitution 2"},
    {"07A1133E4A0B2686", "0248D43806F67172", "868EBB51CAB4599A", "substitution 3"},
    {"3849674C2602319E", "51454B582DDF440A", "7178876E01F19B2A", "substitution 4"},
    {"133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405", "textbook example"},
};

TEST(DESCryptBlock, MatchesPublishedKnownAnswersBothWays) {
  for (const KnownAnswer& answer : kKnownAnswers) {
    SCOPED_TRACE(answer.source);
    const Block key = FromHex(answer.key);
    Block block = FromHex(answer.plain);
    DESCryptBlock(1, key.data(), block.data());
    EXPECT_EQ(block, FromHex(answer.cipher));
    // The block now holds the ciphertext, so decrypting it in place must give back the plaintext.
    DESCryptBlock(0, key.data(), block.data());
    EXPECT_EQ(block, FromHex(answer.plain));
  }
}

TEST(DESCryptBlock, IgnoresTheParityBitsOfTheKey) {
  Block key = FromHex("7CA110454A1A6E57");
  // XOR with 0x01 flips only the least significant bit of each key byte, so the expected
  // ciphertext is that of the unflipped key's table row.
  for (uint8_t& byte : key) byte ^= 0x01;
  Block block = FromHex("01A1D6D039776742");
  DESCryptBlock(1, key.data(), block.data());
  EXPECT_EQ(block, FromHex("690F5B0D9A26939B"));
}

TEST(DESCryptBlock, AnyNonZeroModeEncrypts) {
  const Block key = FromHex("0123456789ABCDEF");
  Block block = FromHex("4E6F772069732074");
  // A negative mode still counts as non-zero, so it must encrypt exactly as mode 1 does.
  DESCryptBlock(-7, key.data(), block.data());
  EXPECT_EQ(block, FromHex("3FA40E8A984D4815"));
}

TEST(DESCryptBlock, DecryptUndoesEncryptForRandomKeysAndBlocks) {
  // The fixed seed gives the same 500 keys and blocks on every run, so a failing round can be
  // repeated; ASSERT stops at the first one and names it.
  std::mt19937 random(20240611);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 500; ++round) {
    Block key{}, plain{};
    for (uint8_t& b : key) b = static_cast<uint8_t>(byte(random));
    for (uint8_t& b : plain) b = static_cast<uint8_t>(byte(random));
    Block block = plain;
    DESCryptBlock(1, key.data(), block.data());
    DESCryptBlock(0, key.data(), block.data());
    ASSERT_EQ(block, plain) << "round " << round;
  }
}

}  // namespace
}  // namespace mbus
