#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/counterfiles/record_file.h"

// The layout of a 15-minute value file: a 64-byte header of 16 little-endian Longs, then a
// ring of AnzWerte slots of BytesProWert bytes. A 15-minute series has three Longs per slot
// (Tm of the period's end, period length, value), an interval file one (the value).
namespace orvo {

constexpr size_t kHeader15pLaenge = 64;

struct Header15p {
  int32_t AnzWerte = 0;  // slots in the ring
  int32_t PosNeu = 0;    // slot of the newest sample, from 0
  int32_t Back = 0;      // slot hint for the oldest sample
  int32_t Tag = 0;       // Tag .. Sekunde: the newest time
  int32_t Monat = 0;
  int32_t Jahr = 0;
  int32_t Stunde = 0;
  int32_t Minute = 0;
  int32_t Sekunde = 0;
  int32_t BytesProWert = 0;  // 12 for a 15-minute series, 4 for an interval file
  int32_t IntervallMin = 0;  // 0 marks a 15-minute series
  int32_t LetzterWert = 0;   // last absolute counter value, for writing differences
  int32_t TmNeu = 0;         // Tm of the newest sample
  int32_t Reserve[3] = {0, 0, 0};
};

std::string EncodeHeader15p(const Header15p& header);
Header15p DecodeHeader15p(std::string_view bytes);

// A sample of a 15-minute series: the three Longs of its slot.
struct Slot15p {
  int32_t Tm = 0;      // end of the period; 0: never written
  int32_t Laenge = 0;  // period length in seconds
  int32_t Wert = 0;

  bool operator==(const Slot15p&) const = default;
};

// The Long a slot field holds for `wert`: rounded to a whole number, halves to even. False
// (and `zahl` untouched) when the rounded value lies beyond ±2147483647 or is no number, so
// that no caller stores a wrapped value.
bool SlotLong(double wert, int32_t& zahl);

// The sample in slot `slot` of an open 15-minute series, and writing one there. Raise VbError.
Slot15p SlotLesen(const RecordFile& datei, const Header15p& header, int64_t slot);
void SlotSchreiben(RecordFile& datei, const Header15p& header, int64_t slot, const Slot15p& probe);

// The Long record (from 1, 4 bytes each) where slot `slot` begins.
int64_t Slot15pRecord(const Header15p& header, int64_t slot);
// The byte where slot `slot` begins.
int64_t Slot15pOffset(const Header15p& header, int64_t slot);

// Tag .. Sekunde from TmToDateTage(tm) (a negative tm counts as 0).
void NeuesteZeitSetzen(Header15p& header, int32_t tm);
// The Tm of the newest-time fields (0 when they form no date).
int32_t NeuesteZeitAusFeldern(const Header15p& header);

// Back after samples were written: PosNeu + 513, reflected at AnzWerte, at least 1.
int32_t BackNachSchreiben(int32_t posNeu, int32_t anzWerte);

}  // namespace orvo
