/*
 * Device-free arithmetic for the memory readout. It steps around the ring of positions, judges the
 * record found at the last stored position by its time difference, and picks a lost clock's offset
 * from a small per-node table.
 */
#include "orvomaster/acquisition/logger_readout_rules.h"

namespace orvo {
namespace {

// How the loggers that keep their clock in a record treat a lost clock.
struct NodeClockRule {
  const char* node;
  bool always_keeps_times;    // never offset, never set the clock
  bool keeps_times_when_old;  // the same once the clock lies more than 200 days behind
};

constexpr NodeClockRule kNodeClockRules[] = {
    {"2237", true, false},
    {"2238", false, true},
};

// 200 days in seconds.
constexpr int64_t kLostClockAge = 17'280'000;
// Exclusive bounds on TimeDiff for a lost clock: 1,000,000, 2,000,000,000 and every negative value
// give the default, offset 0 with clock_flag -1.
constexpr int64_t kLostClockLow = 1'000'000;
constexpr int64_t kLostClockHigh = 2'000'000'000;

const NodeClockRule* RuleFor(const std::string& node) {
  for (const NodeClockRule& rule : kNodeClockRules) {
    if (node == rule.node) return &rule;
  }
  return nullptr;
}

}  // namespace

// Wraps only when position + 1 exceeds memory_size. For example, 24 in a ring of 24 gives 1, and
// so does any position beyond the size.
int32_t NextMemoryPosition(int32_t position, int32_t memory_size) {
  return position + 1 > memory_size ? 1 : position + 1;
}

LoggerContinuation ContinueAfter(int32_t last_position, Tm last_tm, Tm found_tm,
                                 int32_t memory_size, int32_t oldest) {
  using Kind = LoggerContinuation::Kind;
  const int32_t behind = NextMemoryPosition(last_position, memory_size);
  // Computed in 64 bits. For example, 3600 falls into kClockChange, while 450 or any negative
  // value gives kOverwritten, which restarts at oldest rather than behind.
  const int64_t d = static_cast<int64_t>(found_tm) - last_tm;
  if (d == 0) return {Kind::kSame, behind};
  if (d == 900) return {Kind::kQuarterHourOn, behind};
  if (d >= 3500 && d <= 3700) return {Kind::kClockChange, behind};
  return {Kind::kOverwritten, oldest};
}

bool ConfirmsAfterClockChange(Tm last_tm, Tm next_tm) {
  const int64_t d = static_cast<int64_t>(next_tm) - last_tm;
  return d >= 801 && d <= 999;
}

bool NodeAddsClockDifference(const std::string& node) { return RuleFor(node) != nullptr; }

LoggerClockOffset LostClockOffset(const TolvTyp& record, Tm now, int32_t summer_offset) {
  const int64_t diff = record.TimeDiff;
  if (diff <= kLostClockLow || diff >= kLostClockHigh) return {};
  const NodeClockRule* rule = RuleFor(record.KNOTENADR.str());
  const bool old = static_cast<int64_t>(now) - record.Uhrzeit > kLostClockAge;
  // A listed node keeps its times with clock_flag 0. Node 2238 does so only when Uhrzeit lies more
  // than 200 days before now; otherwise it is treated like any other node.
  if (rule && (rule->always_keeps_times || (rule->keeps_times_when_old && old))) return {0, 0};
  return {static_cast<int32_t>(diff - summer_offset), 1};
}

}  // namespace orvo
