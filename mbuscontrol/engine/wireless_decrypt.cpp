// DES/descrambler and PRIOS decryption of wireless telegrams carried in M-Bus long frames.
#include "mbuscontrol/engine/wireless_decrypt.h"

#include <cstring>

#include "mbuscontrol/engine/des.h"
#include "mbuscontrol/engine/options.h"

namespace mbus {

namespace {

// --- DES-protected and scrambled frames -------------------------------------------------------

constexpr int kRadioFrameLength = 54;  // received frame; 53 after the rebuild
constexpr int kRadioMarker = 19;       // manufacturer-specific marker byte, (b19 AND 0Fh) = 0Fh
constexpr int kRadioBlock = 20;        // the 32 protected bytes b20..b51
constexpr int kRadioBlockLength = 32;

// Sum modulo 256 of buffer[first..last], the M-Bus long-frame checksum.
unsigned char Checksum(const unsigned char* buffer, int first, int last) {
  unsigned sum = 0;
  for (int i = first; i <= last; ++i) sum += buffer[i];
  return static_cast<unsigned char>(sum);
}

// Decrypts blocks of eight bytes in CBC mode with an all-zero initialisation vector. Works from
// the last block to the first, so every block is chained with its still-encrypted predecessor.
void DecryptCbcZeroIv(const uint8_t* key, unsigned char* data, int blocks) {
  for (int i = blocks - 1; i >= 0; --i) {
    unsigned char* block = data + 8 * i;
    DESCryptBlock(0, key, block);
    if (i > 0) {
      for (int j = 0; j < 8; ++j) block[j] ^= block[j - 8];
    }
  }
}

bool UsesDes(unsigned char version) {
  return version == 0x41 || version == 0x54 || version == 0x91;
}

// --- PRIOS frames ------------------------------------------------------------------------------

// A fixed byte that a PRIOS frame carries at a fixed position.
struct FixedByte {
  int index;
  unsigned char value;
};

// The data-record headers of the plain records in front of the PRIOS block.
constexpr FixedByte kPriosLayout[] = {{19, 0x0C}, {20, 0x78}, {25, 0x03}, {26, 0xFD}, {27, 0x2C},
                                      {31, 0x42}, {32, 0xFD}, {33, 0x62}, {36, 0x02}, {37, 0xFD},
                                      {38, 0x24}, {41, 0x01}, {42, 0xFD}, {43, 0x6F}, {45, 0x02},
                                      {46, 0xFD}, {47, 0x17}, {50, 0x0F}};
constexpr int kPriosTag = 51;      // "PRIOS100" at b51..b58
constexpr int kPriosTime = 59;     // message type b59; b59..b62 also seed the key streams
constexpr int kPriosVif = 63;      // value information H of the payload
constexpr int kPriosStream = 64;   // first byte of the key stream; b64 = 4Bh marks a known layout
constexpr int kPriosPayload = 65;  // payload bytes P0..P9 = b65..b74
constexpr int kPriosQualifyLength = 63;  // bytes that the qualification reads
constexpr int kPriosPlainLength = 77;    // frame length of a decrypted frame with no known layout
constexpr int kPriosRecords = 25;        // first byte after the identification record
constexpr int kPriosKeptRecords = 25;    // bytes of the five plain records at b25..b49

bool IsPriosFrame(const unsigned char* b) {
  for (const FixedByte& fixed : kPriosLayout) {
    if (b[fixed.index] != fixed.value) return false;
  }
  return std::memcmp(b + kPriosTag, "PRIOS100", 8) == 0;
}

uint32_t BigEndian32(const unsigned char* p) {
  return (static_cast<uint32_t>(p[0]) << 24) | (static_cast<uint32_t>(p[1]) << 16) |
         (static_cast<uint32_t>(p[2]) << 8) | p[3];
}

// The PRIOS key: the built-in key, with its leading bytes replaced by the user key's when the
// password option is 2 (a short user key replaces only as many bytes as it has).
void PriosKey(unsigned char key[8]) {
  for (int j = 0; j < 8; ++j) {
    key[j] =
        MBusPRPasswordOption == 2 && MBusPRKeyDigits > 2 * j ? MBusPRKey[j] : MBusPRBuiltInKey[j];
  }
}

// Seed words W1 and W2 from the address of the frame. Meters with manufacturer "SAP" (30 4C),
// version 80h and medium 07h seed from their identification number read as a decimal number.
void PriosSeedWords(const unsigned char* b, uint32_t& w1, uint32_t& w2) {
  w1 = BigEndian32(b + 7);
  w2 = BigEndian32(b + 11);
  if (w2 != 0x304C8007u) return;
  uint32_t number = 0;
  for (int i = 10; i >= 7; --i) {
    number = number * 10 + (b[i] >> 4);
    number = number * 10 + (b[i] & 0x0F);
  }
  const uint32_t m0 = number & 0xFF, m1 = (number >> 8) & 0xFF;
  const uint32_t m2 = (number >> 16) & 0xFF, m3 = number >> 24;
  w2 = 0x304C0000u | (m0 << 8) | m1;
  w1 = (m2 << 24) | (m3 << 16);
}

// XORs data[0..length-1] with the key stream of the shift register state.
void ApplyPriosStream(uint32_t state, unsigned char* data, int length) {
  for (int i = 0; i < length; ++i) {
    unsigned key_byte = 0;
    for (int step = 0; step < 8; ++step) {
      const uint32_t bit = ((state >> 1) ^ (state >> 2) ^ (state >> 11) ^ (state >> 31)) & 1u;
      state = (state << 1) | bit;
      key_byte = (key_byte << 1) | bit;
    }
    data[i] ^= static_cast<unsigned char>(key_byte);
  }
}

// Index (0..9) of the last payload byte that the records of a message type use.
int LastPayloadByte(unsigned char type) {
  switch (type) {
    case 0xA1:
    case 0xA4:
    case 0xA5:
    case 0xA6:
      return 9;
    case 0xA2:
    case 0xA3:
      return 8;
    default:
      return 3;
  }
}

// Writes the data records of a decrypted PRIOS payload to out and returns their length (at most
// 20 bytes). vif/vif_length is the value information of the payload, p its ten bytes.
int BuildPriosRecords(unsigned char type, const unsigned char* vif, int vif_length,
                      const unsigned char* p, unsigned char* out) {
  int n = 0;
  auto put = [&](unsigned char byte) { out[n++] = byte; };
  auto put_vif = [&] {
    for (int i = 0; i < vif_length; ++i) put(vif[i]);
  };
  auto put_value = [&](int first) {
    for (int i = first; i < first + 4; ++i) put(p[i]);
  };
  put(0x04);
  put_vif();
  put_value(0);
  switch (type) {
    case 0xA1:
      put(0xC4), put(0x01), put_vif(), put_value(4);
      put(0xC2), put(0x01), put(0x6C), put(p[8] | 0xE0), put(p[9] | 0xF0);
      break;
    case 0xA2:
      put(0x84), put(0x01), put_vif(), put_value(4);
      put(0x82), put(0x01), put(0x6C), put(p[8] | 0xE0), put(0xFF);
      break;
    case 0xA3:
      put(0x44), put_vif(), put_value(4);
      put(0x42), put(0x6C), put(p[8] | 0xE0), put(0xFF);
      break;
    case 0xA4:
    case 0xA5:
      put(0x84), put(type == 0xA4 ? 0x10 : 0x20), put_vif(), put_value(4);
      put(0x02), put(0x6C), put(p[8]), put(p[9]);
      break;
    case 0xA6:
      put(0x04), put(0x13), put_value(4);
      put(0x01), put(0x5A), put(p[8]);
      put(0x01), put(0x5E), put(p[9]);
      break;
    default:
      break;
  }
  return n;
}

// Closes a long frame whose data ends before index end: length fields, checksum, stop byte.
void CloseLongFrame(unsigned char* b, int end, int32_t& count) {
  b[1] = b[2] = static_cast<unsigned char>(end - 4);
  b[end] = Checksum(b, 4, end - 1);
  b[end + 1] = 0x16;
  count = end + 2;
}

}  // namespace

void DescrambleRadioData(unsigned char* data) {
  uint32_t x = (data[0] ^ 0x02u) | ((data[1] ^ 0x6Cu) << 8);
  for (int k = 0; k < 16; ++k) {
    data[2 * k] ^= static_cast<unsigned char>(x);
    data[2 * k + 1] ^= static_cast<unsigned char>(x >> 8);
    x = (x * 61 + 11) % 0x870000u;
  }
}

void DESCheckAndDecryptRadioTelegram(unsigned char* b, int capacity, int32_t& count) {
  if (!MBusDESKeySet()) return;
  if (count != kRadioFrameLength || capacity < kRadioFrameLength) return;
  if (b[1] != 0x30 || (b[kRadioMarker] & 0x0F) != 0x0F) return;
  bool all_zero = true;
  for (int i = kRadioBlock; i < kRadioBlock + 8; ++i) all_zero = all_zero && b[i] == 0;
  if (all_zero) return;

  unsigned char* block = b + kRadioBlock;
  if (UsesDes(b[13])) {
    DecryptCbcZeroIv(MBusDESKey.data(), block, kRadioBlockLength / 8);
  } else {
    DescrambleRadioData(block);
  }
  // The plain bytes P0..P31 move over the marker to b19..b50; the marker then replaces P30, so
  // the data ends with the marker and P31.
  const unsigned char marker = b[kRadioMarker];
  std::memmove(b + kRadioMarker, block, kRadioBlockLength);
  b[49] = marker;
  CloseLongFrame(b, 51, count);
}

void PRIOSCheckAndDecryptRadioTelegram(unsigned char* b, int capacity, int32_t& count) {
  if (MBusPRPasswordOption == 0) return;
  if (count < kPriosQualifyLength || count > capacity) return;
  if (!IsPriosFrame(b)) return;
  // The key stream covers b64..b(L+3). A frame whose length field claims more bytes than were
  // received is left alone, so that no stale buffer byte enters the result.
  const int length_field = b[1];
  const int stream_end = length_field + 4;  // one past the last decrypted byte
  if (stream_end > count || count <= kPriosStream) return;
  const int stream_length = stream_end > kPriosStream ? stream_end - kPriosStream : 0;

  unsigned char key[8];
  PriosKey(key);
  uint32_t w1 = 0, w2 = 0;
  PriosSeedWords(b, w1, w2);
  const uint32_t common = w1 ^ w2 ^ BigEndian32(b + kPriosTime);
  const uint32_t state1 = BigEndian32(key) ^ BigEndian32(key + 4) ^ common;
  const uint32_t state2 = common ^ MBusPRBuiltInValue;

  // Both candidates are decrypted aside; the frame changes only once the result is known to fit.
  unsigned char candidate1[256];
  unsigned char candidate2[256];
  std::memcpy(candidate1, b + kPriosStream, stream_length);
  std::memcpy(candidate2, b + kPriosStream, stream_length);
  ApplyPriosStream(state1, candidate1, stream_length);
  ApplyPriosStream(state2, candidate2, stream_length);
  auto first_byte = [&](const unsigned char* candidate) {
    return stream_length > 0 ? candidate[0] : b[kPriosStream];
  };
  const unsigned char* chosen =
      MBusPRPasswordOption == 2 || first_byte(candidate1) == 0x4B ? candidate1 : candidate2;
  auto commit = [&] { std::memcpy(b + kPriosStream, chosen, stream_length); };

  if (first_byte(chosen) != 0x4B) {
    // No known layout: the frame is cut (or extended) to b0..b74 and closed as 77 bytes.
    if (count < kPriosPlainLength - 2 || capacity < kPriosPlainLength) return;
    commit();
    CloseLongFrame(b, kPriosPlainLength - 2, count);
    return;
  }

  const unsigned char type = length_field < 71 ? 0xA0 : b[kPriosTime];
  const int payload_used = LastPayloadByte(type) + 1;
  if (count < kPriosPayload + payload_used) return;
  unsigned char payload[10] = {};
  for (int k = 0; k < payload_used; ++k) {
    const int index = kPriosPayload + k;
    payload[k] = index < stream_end ? chosen[index - kPriosStream] : b[index];
  }
  const unsigned char h = b[kPriosVif];
  const unsigned char vif[2] = {static_cast<unsigned char>(h < 0x80 ? h : 0xFB),
                                static_cast<unsigned char>(h & 0x7F)};
  unsigned char records[32];
  const int records_length = BuildPriosRecords(type, vif, h < 0x80 ? 1 : 2, payload, records);
  const int end = kPriosRecords + records_length + kPriosKeptRecords;
  if (capacity < end + 2) return;

  // The new records follow the identification record; the five plain records that were at
  // b25..b49 come behind them, and the PRIOS block falls beyond the new end.
  commit();
  unsigned char kept[kPriosKeptRecords];
  std::memcpy(kept, b + kPriosRecords, kPriosKeptRecords);
  std::memcpy(b + kPriosRecords, records, records_length);
  std::memcpy(b + kPriosRecords + records_length, kept, kPriosKeptRecords);
  CloseLongFrame(b, end, count);
}

}  // namespace mbus
