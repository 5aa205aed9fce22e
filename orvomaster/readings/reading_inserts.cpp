/*
 * Writes reading rows through one prepared command, opening a transaction at the first row and
 * committing after every 1000 rows and again in the destructor. The constructor saves Beschaeftigt
 * and sets it to 1; the destructor restores the saved value.
 */
#include "orvomaster/readings/reading_inserts.h"

#include <exception>

#include "orvomaster/database/close_quietly.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/db_errors.h"
#include "platform/db/recordset.h"

namespace orvo {

namespace db = platform::db;
namespace vb = platform::vb;

namespace {

// Rows per transaction.
constexpr int32_t kRowsPerCommit = 1000;

}  // namespace

ReadingInserts::ReadingInserts(db::Connection& target, const std::string& sql)
    : target_(target), busy_before_(Beschaeftigt) {
  Beschaeftigt = 1;
  command_.SetActiveConnection(target);
  command_.SetCommandText(sql);
}

ReadingInserts::~ReadingInserts() {
  Commit();
  Beschaeftigt = busy_before_;
}

ReadingInserts::Outcome ReadingInserts::Insert(const std::vector<vb::Variant>& values) {
  if (!open_) {
    target_.BeginTrans();
    open_ = true;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    // The first call appends the parameters, and later calls overwrite them by position.
    if (static_cast<int>(i) < command_.ParameterCount()) {
      command_.SetParameter(static_cast<int>(i), values[i]);
    } else {
      command_.AppendParameter(values[i]);
    }
  }
  try {
    command_.Execute();
  } catch (const std::exception& error) {
    // A duplicate is neither counted nor logged, and its transaction stays open for the next rows.
    if (db::IsDuplicateKey(error)) return Outcome::kDuplicate;
    LetzterFehler = error.what();
    return Outcome::kRejected;
  }
  ++pending_;
  // When the commit at the 1000th row fails, this row is reported as rejected, and all the rows of
  // that transaction are rolled back with it.
  if (pending_ >= kRowsPerCommit && !Commit()) return Outcome::kRejected;
  return Outcome::kWritten;
}

bool ReadingInserts::Commit() {
  if (!open_) return true;
  // Cleared before the commit, so that a failed commit leaves nothing pending and no transaction
  // marked open.
  open_ = false;
  const int32_t rows = pending_;
  pending_ = 0;
  try {
    target_.CommitTrans();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    // A server or a deferred check may refuse the commit and keep the transaction open.
    RollbackQuietly(target_);
    return false;
  }
  committed_ += rows;
  return true;
}

}  // namespace orvo
