#pragma once

#include <string>
#include <vector>

#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// All rows of a query with bound values read at once, for the raw-data routines that change
// the rows they read: the result is closed before the first change, so no change meets an open
// result on the same connection.
namespace orvo {

// The rows of `sql` ("?" filled from `values`; OpenBoundQuery) as [field][row]; `rows` is left
// empty when there is none. False when the query cannot be opened (LetzterFehler and the log
// line of OpenBoundQuery); errors while reading reach the caller.
bool ReadBoundRows(platform::db::Connection& connection, const std::string& sql,
                   const std::vector<platform::vb::Variant>& values,
                   std::vector<std::vector<platform::vb::Variant>>& rows);

// One UPDATE prepared once and run for row after row read by ReadBoundRows, each run with its
// own values bound to the statement's "?" placeholders in order.
class RowUpdate {
 public:
  RowUpdate(platform::db::Connection& connection, const std::string& sql);

  // Runs the statement with `values` (one for each "?"). Errors reach the caller.
  void Run(const std::vector<platform::vb::Variant>& values);

 private:
  platform::db::Command command_;
};

}  // namespace orvo
