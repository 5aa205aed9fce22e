#include "orvomaster/readings/reading_inserts.h"

#include <exception>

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
  try {
    Commit();
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
  }
  Beschaeftigt = busy_before_;
}

ReadingInserts::Outcome ReadingInserts::Insert(const std::vector<vb::Variant>& values) {
  if (!open_) {
    target_.BeginTrans();
    open_ = true;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    if (static_cast<int>(i) < command_.ParameterCount()) {
      command_.SetParameter(static_cast<int>(i), values[i]);
    } else {
      command_.AppendParameter(values[i]);
    }
  }
  try {
    command_.Execute();
  } catch (const std::exception& error) {
    if (db::IsDuplicateKey(error)) return Outcome::kDuplicate;
    LetzterFehler = error.what();
    return Outcome::kRejected;
  }
  if (++pending_ >= kRowsPerCommit) Commit();
  return Outcome::kWritten;
}

void ReadingInserts::Commit() {
  if (!open_) return;
  open_ = false;
  pending_ = 0;
  target_.CommitTrans();
}

}  // namespace orvo
