#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/rb6_record.h"

// For tests of the counter-file transfers: RB6 and 15-minute files written byte by byte, so
// that they can also hold what the program's writers refuse (a record older than the one
// before it, a ring whose header points past it).
namespace orvo::testing {

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An RB6 file whose data records (from record 10) are `records`; the header names the last of
// them as the last position and `last_tm` (the last record's Tm when -1) as the last time.
inline void WriteRb6(const std::string& path, const std::vector<RB6Satz>& records,
                     int32_t last_tm = -1) {
  RB6Header header;
  header.Kennung = {1, 1.0};
  const int64_t last = kRb6ErsteDatenPos - 1 + static_cast<int64_t>(records.size());
  header.Letzter = {last_tm >= 0 ? last_tm : (records.empty() ? 0 : records.back().Tm),
                    static_cast<double>(last)};
  header.Kapazitaet = {static_cast<int32_t>(last + 100), 0.0};
  if (!records.empty()) header.Erster = records.front();
  std::string bytes = EncodeRb6Header(header);
  bytes.resize(static_cast<size_t>(last) * kRb6SatzLaenge, '\0');
  for (size_t k = 0; k < records.size(); ++k) {
    bytes.replace((kRb6ErsteDatenPos - 1 + k) * kRb6SatzLaenge, kRb6SatzLaenge,
                  EncodeRb6Satz(records[k]));
  }
  WriteBytes(path, bytes);
}

// A 15-minute series with the header fields given and `samples` (Tm, length, value) one after
// the other from slot 0; the file ends after them (more slots than the ring holds lie past
// its end, fewer leave the ring short). A sample takes `bytes_per_sample` / 4 whole words.
inline void WriteP15(const std::string& path, int32_t anz, int32_t pos_neu, int32_t back,
                     const std::vector<Slot15p>& samples, int32_t bytes_per_sample = 12) {
  Header15p header;
  header.AnzWerte = anz;
  header.PosNeu = pos_neu;
  header.Back = back;
  header.BytesProWert = bytes_per_sample;
  const size_t stride = static_cast<size_t>(bytes_per_sample / 4) * 4;
  std::string bytes = EncodeHeader15p(header);
  bytes.resize(kHeader15pLaenge + stride * samples.size(), '\0');
  for (size_t j = 0; j < samples.size(); ++j) {
    PutLong(bytes, kHeader15pLaenge + stride * j, samples[j].Tm);
    PutLong(bytes, kHeader15pLaenge + stride * j + 4, samples[j].Laenge);
    PutLong(bytes, kHeader15pLaenge + stride * j + 8, samples[j].Wert);
  }
  WriteBytes(path, bytes);
}

}  // namespace orvo::testing
