/*
 * Groups raw-row inserts into transactions: BeforeRow begins one, Due checks the row count and
 * age, and Commit ends it, rolling back when the commit throws. The open flag and
 * RohdatenBloeckeOffen change together, so the counter drops exactly once per block.
 */
#include "orvomaster/acquisition/raw_row_blocks.h"

#include <exception>

#include "orvomaster/foundation/state.h"

namespace orvo {

RawRowBlocks::RawRowBlocks(platform::db::Connection& connection, int32_t max_rows,
                           std::chrono::steady_clock::duration max_age)
    : connection_(connection), max_rows_(max_rows), max_age_(max_age) {}

RawRowBlocks::~RawRowBlocks() {
  if (!open_) return;
  // Saved and restored because a failing Commit writes LetzterFehler.
  const std::string reported = LetzterFehler;
  Commit();
  LetzterFehler = reported;
}

void RawRowBlocks::BeforeRow() {
  if (open_) return;
  try {
    connection_.BeginTrans();
  } catch (const std::exception&) {
    return;  // closed, or a transaction of the caller's: rows go one by one
  }
  open_ = true;
  ++RohdatenBloeckeOffen;
  rows_ = 0;
  opened_ = std::chrono::steady_clock::now();
}

bool RawRowBlocks::Due() const {
  return open_ && (rows_ >= max_rows_ || std::chrono::steady_clock::now() - opened_ >= max_age_);
}

bool RawRowBlocks::Commit() {
  if (!open_) return true;
  // Cleared before the commit is tried, so a block whose commit fails is still counted closed.
  open_ = false;
  --RohdatenBloeckeOffen;
  rows_ = 0;
  try {
    connection_.CommitTrans();
    return true;
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  try {
    connection_.RollbackTrans();
  } catch (const std::exception&) {
    // The engine ended the transaction itself.
  }
  return false;
}

}  // namespace orvo
