#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"

// The arithmetic of a logger's memory readout that needs no device: the ring of memory
// positions, where to go on from the record found at the last stored position, and the time
// offset of a logger whose clock has been lost.
namespace orvo {

// The position after `position` in a ring of `memory_size` positions (1 follows the last).
int32_t NextMemoryPosition(int32_t position, int32_t memory_size);

// What the record at the last stored position says about the readout's start.
struct LoggerContinuation {
  enum class Kind {
    kSame,           // it still carries the last stored time: the position is confirmed
    kQuarterHourOn,  // it lies 900 s later: go on behind it, unconfirmed
    kClockChange,    // it lies 3500 to 3700 s later: go on behind it once the next is checked
    kOverwritten,    // anything else: read the whole memory from the oldest position
  };
  Kind kind = Kind::kOverwritten;
  int32_t start = 0;
};

// The start for a last stored position `last_position` with time `last_tm` whose record now
// holds `found_tm`, in a ring of `memory_size` positions whose oldest is `oldest`.
LoggerContinuation ContinueAfter(int32_t last_position, Tm last_tm, Tm found_tm,
                                 int32_t memory_size, int32_t oldest);

// True when the record read behind a clock change lies one quarter hour (801 to 999 s) after
// the last stored time, which confirms the position.
bool ConfirmsAfterClockChange(Tm last_tm, Tm next_tm);

// Whether the record times of logger node `node` take the clock difference (nodes "2237"
// and "2238" keep their clock in a record and are read with it).
bool NodeAddsClockDifference(const std::string& node);

// The offset added to the times of stored records and what becomes of the caller's clock
// flag, for a clock difference (PC minus device) that marks a lost clock.
struct LoggerClockOffset {
  int32_t offset = 0;
  int32_t clock_flag = -1;  // 0 or 1 to set the caller's flag; -1 leaves it alone
};

// The offset of `record` (node, TimeDiff, device clock Uhrzeit) at PC time `now` with the
// summer-time offset `summer_offset` of that moment: a difference over 1,000,000 s and below
// 2,000,000,000 s is a lost clock; node "2237", and node "2238" whose clock lies more than 200
// days behind, keep their times (offset 0, no clock setting); any other logger gets the
// difference less the summer-time hour and asks for its clock to be set.
LoggerClockOffset LostClockOffset(const TolvTyp& record, Tm now, int32_t summer_offset);

}  // namespace orvo
