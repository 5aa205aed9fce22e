/*
 * Converts between the bytes of a 15-minute file and its header and slot structs. Felder lists the
 * 16 header Longs in file order, so encoding and decoding share one field order. Slot reads and
 * writes go through the byte offset computed from BytesProWert. Alongside these are conversions
 * between a Tm and the header's six newest-time fields, the range check that keeps a double out of
 * a slot unless it fits a Long, and the Back value set after a write.
 */
#include "orvomaster/counterfiles/p15_record.h"

#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/arithmetic.h"
#include "platform/vb/dates.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

// The bound is symmetric, so a rounded -2147483648 is refused as well, although a Long could hold
// it.
constexpr double kGroessterLong = 2147483647.0;

// The header's Longs in file order.
int32_t* Felder(Header15p& h, int i) {
  int32_t* felder[16] = {&h.AnzWerte, &h.PosNeu,       &h.Back,         &h.Tag,
                         &h.Monat,    &h.Jahr,         &h.Stunde,       &h.Minute,
                         &h.Sekunde,  &h.BytesProWert, &h.IntervallMin, &h.LetzterWert,
                         &h.TmNeu,    &h.Reserve[0],   &h.Reserve[1],   &h.Reserve[2]};
  return felder[i];
}

}  // namespace

std::string EncodeHeader15p(const Header15p& header) {
  // Copied because Felder hands out non-const pointers into the header.
  Header15p h = header;
  std::string out(kHeader15pLaenge, '\0');
  for (int i = 0; i < 16; ++i) PutLong(out, i * 4, *Felder(h, i));
  return out;
}

Header15p DecodeHeader15p(std::string_view bytes) {
  Header15p h;
  for (int i = 0; i < 16; ++i) *Felder(h, i) = GetLong(bytes, i * 4);
  return h;
}

Slot15p SlotLesen(const RecordFile& datei, const Header15p& header, int64_t slot) {
  const std::string bytes = datei.ReadAt(Slot15pOffset(header, slot), 12);
  return {GetLong(bytes, 0), GetLong(bytes, 4), GetLong(bytes, 8)};
}

void SlotSchreiben(RecordFile& datei, const Header15p& header, int64_t slot, const Slot15p& probe) {
  std::string bytes(12, '\0');
  PutLong(bytes, 0, probe.Tm);
  PutLong(bytes, 4, probe.Laenge);
  PutLong(bytes, 8, probe.Wert);
  datei.WriteAt(Slot15pOffset(header, slot), bytes);
}

int64_t Slot15pRecord(const Header15p& header, int64_t slot) {
  // Records count from 1, and the 16 header Longs fill records 1..16, so slot 0 starts at record
  // 17. With 12 bytes per slot, slot 2 starts at record 17 + 2 × 3 = 23, which is byte (23 - 1) ×
  // 4 = 88 = 64 + 24.
  return 17 + slot * (header.BytesProWert / 4);
}

int64_t Slot15pOffset(const Header15p& header, int64_t slot) {
  return (Slot15pRecord(header, slot) - 1) * 4;
}

void NeuesteZeitSetzen(Header15p& header, int32_t tm) {
  const vb::VbDate datum = TmToDateTage(tm);
  header.Tag = vb::Day(datum);
  header.Monat = vb::Month(datum);
  header.Jahr = vb::Year(datum);
  header.Stunde = vb::Hour(datum);
  header.Minute = vb::Minute(datum);
  header.Sekunde = vb::Second(datum);
}

int32_t NeuesteZeitAusFeldern(const Header15p& h) {
  const std::string text = std::to_string(h.Tag) + "." + std::to_string(h.Monat) + "." +
                           std::to_string(h.Jahr) + " " + std::to_string(h.Stunde) + ":" +
                           std::to_string(h.Minute) + ":" + std::to_string(h.Sekunde);
  // The fields are joined into "d.m.y h:m:s" text and parsed as a date, so fields that form no
  // date give the fallback described in the header.
  return DateVarToTm(vb::Variant(text), false);
}

bool SlotLong(double wert, int32_t& zahl) {
  const double rund = vb::Round(wert);
  // Written as a negated range test so that NaN, which fails every comparison, is refused too.
  if (!(rund >= -kGroessterLong && rund <= kGroessterLong)) return false;
  zahl = static_cast<int32_t>(rund);
  return true;
}

int32_t BackNachSchreiben(int32_t posNeu, int32_t anzWerte) {
  int32_t back = posNeu + 513;
  // For example, PosNeu 100 in a 960-slot ring gives 613 unchanged. In a 96-slot ring, 613
  // reflects to 192 - 613 = -421 and ends as 1.
  if (back > anzWerte) back = 2 * anzWerte - back;
  return back < 1 ? 1 : back;
}

}  // namespace orvo
