/*
 * Searches a ring for a sample time by halving over time-ordered positions. RB_15pRingIndex maps
 * each position to its slot, and RB_15pTmLesen reads that slot's Tm from the Long records,
 * assuming three Longs per slot. Whether a Tm matches is decided by RB6_TmImFenster.
 */
#include "orvomaster/counterfiles/p15_search.h"

#include <cstdlib>

#include "orvomaster/counterfiles/little_endian.h"
#include "orvomaster/counterfiles/rb6_search.h"
#include "platform/vb/arithmetic.h"

namespace orvo {

int32_t RB_15pTmLesen(const RecordFile& datei, int64_t slot) {
  return GetLong(datei.ReadRecord(17 + 3 * slot, 4), 0);
}

int64_t RB_15pRingIndex(int64_t pos, int64_t n, int64_t posNeu) {
  int64_t slot = pos + posNeu;
  // For n 96 and posNeu 40: position 56 gives 96, which wraps to slot 0, and position 96 gives 136
  // - 96 = 40, the newest slot.
  if (slot >= n) slot -= n;
  return slot;
}

int64_t RB_15pSuchePosTm(const RecordFile& datei, int64_t h, int64_t n, int64_t posNeu,
                         int32_t target, int32_t toleranz) {
  // Bounds and position are held as doubles so that each midpoint is rounded half to even by
  // vb::Round.
  double hoch = static_cast<double>(n);
  double tief = 1;
  double pos = static_cast<double>(h);
  do {
    const int64_t slot = RB_15pRingIndex(static_cast<int64_t>(pos), n, posNeu);
    const int32_t tm = RB_15pTmLesen(datei, slot);
    int32_t richtung = 0;
    if (RB6_TmImFenster(target, toleranz, tm, richtung)) return slot;
    if (tm > target) {
      hoch = pos;
      pos = platform::vb::Round(pos - (pos - tief) / 2);
    } else {
      tief = pos;
      pos = platform::vb::Round(pos + (hoch - pos) / 2);
    }
  } while (std::abs(hoch - tief) >= 2);
  // The halving never probes the lowest position itself: when every probe lay after the
  // target, the oldest slot of the ring gets its probe here.
  if (tief == 1 && pos != 1) {
    const int64_t aeltester = RB_15pRingIndex(1, n, posNeu);
    int32_t richtung = 0;
    if (RB6_TmImFenster(target, toleranz, RB_15pTmLesen(datei, aeltester), richtung)) {
      return aeltester;
    }
  }
  return RB_15pRingIndex(static_cast<int64_t>(pos), n, posNeu);
}

}  // namespace orvo
