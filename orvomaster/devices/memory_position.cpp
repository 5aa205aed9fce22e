#include "orvomaster/devices/memory_position.h"

#include <vector>

#include "orvomaster/devices/record_reads.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/convert.h"
#include "platform/vb/strings.h"

namespace orvo {
namespace {

// `slot` brought into the ring 1 to `slots`: ((slot - 1) mod slots) + 1, also below 1.
int32_t RingSlot(int64_t slot, int32_t slots) {
  const int64_t m = ((slot - 1) % slots + slots) % slots;
  return static_cast<int32_t>(m + 1);
}

// The target time: a date value as its Tm (no summer-time correction), a number as a Tm.
int32_t TargetTm(const platform::vb::Variant& datum) {
  if (datum.Type() == platform::vb::vbDate) return DateVarToTm(datum, false);
  return platform::vb::CLng(datum);
}

}  // namespace

int32_t Tolv_LeseTmAufPlatz(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                            TolvTyp& tolv, int16_t datei, int32_t slot) {
  const std::string& type = tolv.IERTyp;
  if (platform::vb::InStr(type, "Brask") == 0 && platform::vb::InStr(type, "Tolv") == 0 &&
      platform::vb::InStr(type, "Kesk") == 0) {
    return -1;
  }
  std::vector<int32_t> werte(97, 0);
  if (Tolv_LesePosAllgemein(comm, tcp, tolv, datei, slot, werte, 2, false) != 0) return -2;
  return werte[0];
}

int32_t Tolv_SucheSpeicherplatzFuerDatum(platform::serial::SerialPort& comm,
                                         platform::net::Winsock& tcp, TolvTyp& tolv, int16_t datei,
                                         const platform::vb::Variant& datum, int32_t& found_tm,
                                         int32_t& probe_counter, std::string& richtung) {
  found_tm = 0;
  if (richtung.empty()) richtung = "<=";
  if ((datei != 0 && datei != 1) || tolv.AnzPeak < 1) return -3;
  const int64_t c = datei == 0 ? 900 : 60;
  const int32_t slots = tolv.AnzPeak;
  const int64_t target = TargetTm(datum);
  const int64_t back = (tolv.PeakAktSpeicherPlatzTm - target) / c;
  int32_t slot = RingSlot(tolv.PeakAktSpeicherPlatz - back - 1, slots);

  for (;;) {
    platform::ui::DoEvents();
    ++probe_counter;
    const int32_t probe_tm = Tolv_LeseTmAufPlatz(comm, tcp, tolv, datei, slot);
    if (probe_tm < 0) return -3;
    const int64_t d = probe_tm - target;
    const bool at_or_before = richtung == "<=" && -c < d && d <= 0;
    const bool at_or_after = richtung == ">=" && 0 <= d && d <= c;
    if (at_or_before || at_or_after) {
      found_tm = probe_tm;
      return slot;
    }
    const int64_t u = d / c;
    const int32_t next = RingSlot(slot - u, slots);
    if (next != slot) {
      if (probe_counter > 50) return -2;
      slot = next;
      continue;
    }
    // A move of a whole number of rings leads back to this slot: no probe can come nearer.
    if (u != 0) return -2;
    // Less than one interval from the date, on the wrong side: its neighbour.
    found_tm = probe_tm;
    if (richtung == "<=") return RingSlot(int64_t{slot} - 1, slots);
    if (richtung == ">=") {
      const int32_t after = RingSlot(int64_t{slot} + 1, slots);
      const int32_t after_tm = Tolv_LeseTmAufPlatz(comm, tcp, tolv, datei, after);
      if (after_tm >= 0) found_tm = after_tm;
      return after;
    }
    return slot;
  }
}

}  // namespace orvo
