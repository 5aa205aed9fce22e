#pragma once

#include <cstdint>

#include "orvomaster/counterfiles/record_file.h"

// Finding a record of an open RB6 counter file by its Tm. These raise VbError on a failed
// read; they trap nothing themselves.
namespace orvo {

// The Tm of record `pos`.
int32_t RB6_TmAnPos(const RecordFile& datei, int64_t pos);

// True when `probe` lies in the window target .. target + toleranz (toleranz above 0) or
// target + toleranz .. target (both ends included); richtung is then 0. Otherwise False, with
// richtung -1 for a probe above the target and +1 for one below.
bool RB6_TmImFenster(int32_t target, int32_t toleranz, int32_t probe, int32_t& richtung);

// Bisection over the positions 1 .. upper, starting with a probe at `start`: the first
// position whose Tm lies in the window of `target`. The half step is cut to a whole number
// before it is taken; since cut steps never reach `upper` from below, that position is probed
// last when the search closes just under it. When the search closes on two neighbours it returns the closest probe
// so far (the earlier one on equal distance), or the lower bound when none was kept;
// otherwise the lower bound. Probes can fall on header records, so the result can lie below
// the first data position; callers correct it.
int64_t RB6_SuchePosTm(const RecordFile& datei, int64_t start, int64_t upper, int32_t target,
                       int32_t toleranz);

}  // namespace orvo
