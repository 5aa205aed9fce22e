/*
 * Converts between RB6 records and their bytes one byte at a time, lowest first, so the file
 * layout does not depend on the host's byte order. PutSatz and GetSatz handle one 12-byte record
 * at a byte offset. The header functions place seven such records at fixed offsets in a zeroed
 * 132-byte buffer and read them back.
 */
#include "orvomaster/counterfiles/rb6_record.h"

#include <bit>
#include <cstring>

namespace orvo {

namespace {

// The caller must have sized out already, because bytes are assigned in place, not appended.
void PutLittle(std::string& out, size_t at, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

uint64_t GetLittle(std::string_view in, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // Going through unsigned char keeps a byte of 0x80 or more from sign-extending into the higher
    // bits.
    value |= static_cast<uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
  }
  return value;
}

void PutSatz(std::string& out, size_t at, const RB6Satz& satz) {
  // Going through uint32_t keeps the two's complement bits: Tm -1 is stored as four 0xFF bytes,
  // and GetSatz turns them back into -1.
  PutLittle(out, at, static_cast<uint32_t>(satz.Tm), 4);
  PutLittle(out, at + 4, std::bit_cast<uint64_t>(satz.Wert), 8);
}

RB6Satz GetSatz(std::string_view in, size_t at) {
  RB6Satz satz;
  satz.Tm = static_cast<int32_t>(static_cast<uint32_t>(GetLittle(in, at, 4)));
  satz.Wert = std::bit_cast<double>(GetLittle(in, at + 4, 8));
  return satz;
}

}  // namespace

std::string EncodeRb6Satz(const RB6Satz& satz) {
  std::string out(kRb6SatzLaenge, '\0');
  PutSatz(out, 0, satz);
  return out;
}

RB6Satz DecodeRb6Satz(std::string_view bytes) { return GetSatz(bytes, 0); }

std::string EncodeRb6Header(const RB6Header& header) {
  std::string out(kRb6HeaderLaenge, '\0');
  PutSatz(out, 0, header.Kennung);
  PutSatz(out, 12, header.Letzter);
  PutSatz(out, 24, header.Parameter1);
  PutSatz(out, 36, header.Parameter2);
  PutSatz(out, 48, header.Kapazitaet);
  // Record 6 is written with Tm 0; only its value is carried.
  PutSatz(out, 60, RB6Satz{0, header.LetzterLauf});
  // Offset 108 = (10 - 1) x 12 is record 10; records 7 to 9 and 11 remain zero.
  PutSatz(out, 108, header.Erster);
  return out;
}

RB6Header DecodeRb6Header(std::string_view bytes) {
  RB6Header header;
  header.Kennung = GetSatz(bytes, 0);
  header.Letzter = GetSatz(bytes, 12);
  header.Parameter1 = GetSatz(bytes, 24);
  header.Parameter2 = GetSatz(bytes, 36);
  header.Kapazitaet = GetSatz(bytes, 48);
  header.LetzterLauf = GetSatz(bytes, 60).Wert;
  header.Erster = GetSatz(bytes, 108);
  return header;
}

// Kennung and LetzterLauf are not part of the test.
bool Rb6HeaderGueltig(const RB6Header& header) {
  return header.Letzter.Tm >= 0 && header.Parameter2.Wert >= 0.0 && header.Erster.Tm >= 0 &&
         header.Parameter1.Tm >= 0 && header.Kapazitaet.Tm >= 0;
}

}  // namespace orvo
