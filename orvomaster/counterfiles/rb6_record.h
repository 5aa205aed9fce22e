#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The layout of an RB6 counter file: 12-byte records of a signed 32-bit Tm and an IEEE 754
// double, both little-endian, record n at byte (n - 1) x 12; records 1 to 9 are the header,
// data records start at record 10.
namespace orvo {

constexpr size_t kRb6SatzLaenge = 12;
// Records 1 to 11: the piece the header operations read and write.
constexpr size_t kRb6HeaderLaenge = 132;
constexpr int64_t kRb6ErsteDatenPos = 10;
// A creation block: 101 records of zeros.
constexpr int64_t kRb6BlockLaenge = 1212;

// One record.
struct RB6Satz {
  int32_t Tm = 0;
  double Wert = 0.0;
};

std::string EncodeRb6Satz(const RB6Satz& satz);
// Decodes the first 12 bytes of `bytes`.
RB6Satz DecodeRb6Satz(std::string_view bytes);

// The header as the program sees it: records 1 to 5, the value of record 6 and the first
// data record (record 10).
struct RB6Header {
  RB6Satz Kennung;           // record 1: format mark (1, 1.0)
  RB6Satz Letzter;           // record 2: last Tm, last position as a double
  RB6Satz Parameter1;        // record 3: value is parameter 1
  RB6Satz Parameter2;        // record 4: value is parameter 2
  RB6Satz Kapazitaet;        // record 5: Tm is the capacity, value is parameter 3
  double LetzterLauf = 0.0;  // record 6's value: last value of the last writing run
  RB6Satz Erster;            // record 10: first Tm and first value
};

// The 132 bytes of records 1 to 11 that `header` stands for (record 6's Tm, records 7 to 9
// and 11 zero; record 10 from Erster).
std::string EncodeRb6Header(const RB6Header& header);
// The header view of the first 132 bytes of a file.
RB6Header DecodeRb6Header(std::string_view bytes);
// The validity test: last Tm, record 4's value, first Tm, record 3's Tm and capacity are all
// 0 or more.
bool Rb6HeaderGueltig(const RB6Header& header);

}  // namespace orvo
