#pragma once

#include <cstdint>

#include "orvomaster/counterfiles/record_file.h"

// Finding a time in the ring of an open 15-minute series (Long records of 4 bytes). Positions
// 1 .. n count the ring in time order: position n is the newest slot PosNeu, position 1 the
// slot after it. These raise VbError on a failed read; they trap nothing themselves.
namespace orvo {

// The Tm of slot `slot`: the Long at record 17 + 3 x slot.
int32_t RB_15pTmLesen(const RecordFile& datei, int64_t slot);

// The slot of ring position `pos`: pos + posNeu, less n when that is n or more.
int64_t RB_15pRingIndex(int64_t pos, int64_t n, int64_t posNeu);

// Halving search over the positions 1 .. n, starting with a probe at position `h`, for a
// slot whose Tm lies in the window of `target` (RB6_TmImFenster; a negative tolerance looks
// back from the target). An unwritten slot (Tm 0) counts as earlier than the target. Each new
// position is rounded half to even. When every probe lay after the target, position 1 (the
// oldest slot of a full ring) is probed last. Returns the slot found, or the slot where the
// halving ended.
int64_t RB_15pSuchePosTm(const RecordFile& datei, int64_t h, int64_t n, int64_t posNeu,
                         int32_t target, int32_t toleranz);

}  // namespace orvo
