#include "orvomaster/counterfiles/rb6_search.h"

#include <cstdlib>

#include "orvomaster/counterfiles/rb6_record.h"

namespace orvo {

int32_t RB6_TmAnPos(const RecordFile& datei, int64_t pos) {
  return DecodeRb6Satz(datei.ReadRecord(pos, kRb6SatzLaenge)).Tm;
}

bool RB6_TmImFenster(int32_t target, int32_t toleranz, int32_t probe, int32_t& richtung) {
  const int64_t von = toleranz > 0 ? target : static_cast<int64_t>(target) + toleranz;
  const int64_t bis = toleranz > 0 ? static_cast<int64_t>(target) + toleranz : target;
  if (probe >= von && probe <= bis) {
    richtung = 0;
    return true;
  }
  richtung = probe > target ? -1 : 1;
  return false;
}

int64_t RB6_SuchePosTm(const RecordFile& datei, int64_t start, int64_t upper, int32_t target,
                       int32_t toleranz) {
  int64_t pos = start;
  int64_t hi = upper;
  int64_t lo = 1;
  int64_t abstand = 0;  // closest distance so far; 0 until the first probe
  int64_t behalten = 0;
  bool obenGeprueft = false;  // whether the upper position itself was probed
  do {
    const int32_t t = RB6_TmAnPos(datei, pos);
    if (pos == upper) obenGeprueft = true;
    int32_t richtung = 0;
    if (RB6_TmImFenster(target, toleranz, t, richtung)) return pos;
    if (abstand == 0) abstand = t;
    const int64_t diff = std::llabs(static_cast<int64_t>(t) - target);
    if (diff < abstand) {
      abstand = diff;
      behalten = pos;
    }
    // Integer division cuts the half step toward zero.
    if (richtung == 1) {
      lo = pos;
      pos += (hi - pos) / 2;
    } else {
      hi = pos;
      pos -= (pos - lo) / 2;
    }
  } while (std::llabs(hi - lo) > 1);
  // The cut half steps never reach the upper position from below, so a target that is the
  // newest record's own Tm would end on its predecessor: that position gets its probe here.
  if (hi == upper && hi - lo == 1 && !obenGeprueft) {
    int32_t richtung = 0;
    if (RB6_TmImFenster(target, toleranz, RB6_TmAnPos(datei, hi), richtung)) return hi;
  }
  if (hi - lo == 1 && behalten != 0) return behalten;
  return lo;
}

}  // namespace orvo
