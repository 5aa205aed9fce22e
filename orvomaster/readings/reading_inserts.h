#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Reading rows written into a readings table one bound statement at a time, inside
// transactions of up to 1000 rows. While it lives the busy flag Beschaeftigt is held, since
// the importers let the event loop run with a transaction open and no scheduler tick may start
// a cycle or reconnect the readings database under them.
namespace orvo {

class ReadingInserts {
 public:
  // How one row fared: written, refused only as a duplicate key (skipped), or rejected (the
  // error text in LetzterFehler). A row whose transaction could not be committed is rejected.
  enum class Outcome { kWritten, kDuplicate, kRejected };

  // `sql` is an INSERT with "?" placeholders, one per value of Insert.
  ReadingInserts(platform::db::Connection& target, const std::string& sql);
  // Commits what is pending (a failed commit is rolled back) and gives the busy flag back.
  ~ReadingInserts();
  ReadingInserts(const ReadingInserts&) = delete;
  ReadingInserts& operator=(const ReadingInserts&) = delete;

  Outcome Insert(const std::vector<platform::vb::Variant>& values);

  // Commits the rows written so far; the next row starts a new transaction. False when the
  // commit failed: its rows are rolled back, no transaction stays open, LetzterFehler says why.
  bool Commit();

  // The rows written and committed so far.
  int32_t Committed() const { return committed_; }

 private:
  platform::db::Connection& target_;
  platform::db::Command command_;
  int32_t pending_ = 0;
  int32_t committed_ = 0;
  bool open_ = false;
  int32_t busy_before_;
};

}  // namespace orvo
