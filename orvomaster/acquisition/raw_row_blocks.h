#pragma once

#include <chrono>
#include <cstdint>

#include "platform/db/connection.h"

// Groups the raw rows a readout writes on one connection into transactions: a block is
// committed once it holds `max_rows` rows or has been open for `max_age`, whichever comes
// first, and whenever the readout ends. A readout killed meanwhile loses at most the open
// block; its bookkeeping never passes a committed row, so the next readout reads that block
// again. Per row the engine would otherwise make every insert durable on its own. An open
// block counts in RohdatenBloeckeOffen (foundation/state.h), so that what the event loop serves
// meanwhile (the scheduler tick, an operator's click) writes no raw rows into it.
namespace orvo {

class RawRowBlocks {
 public:
  static constexpr int32_t kMaxRows = 100;
  static constexpr std::chrono::steady_clock::duration kMaxAge = std::chrono::seconds(1);

  explicit RawRowBlocks(platform::db::Connection& connection, int32_t max_rows = kMaxRows,
                        std::chrono::steady_clock::duration max_age = kMaxAge);
  // Commits a block still open, quietly: an error on the way out stays the one reported.
  ~RawRowBlocks();
  RawRowBlocks(const RawRowBlocks&) = delete;
  RawRowBlocks& operator=(const RawRowBlocks&) = delete;

  // Before a row is written: opens a block when none is open. A connection that cannot
  // begin a transaction has its rows written one by one, as they come.
  void BeforeRow();
  // After a row was written into the open block.
  void RowWritten() { ++rows_; }
  // True when a block is open and full or old enough to be committed.
  bool Due() const;
  // Commits the open block, if any. False when the commit failed: the block's rows are
  // rolled back (LetzterFehler holds why).
  bool Commit();
  // Rows written into the open block.
  int32_t rows() const { return rows_; }

 private:
  platform::db::Connection& connection_;
  const int32_t max_rows_;
  const std::chrono::steady_clock::duration max_age_;
  bool open_ = false;
  int32_t rows_ = 0;
  std::chrono::steady_clock::time_point opened_{};
};

}  // namespace orvo
