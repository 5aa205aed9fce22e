#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The writer of the station online log: it appends whole rows to one table of the portal.
namespace orvo {

// An appender on one table: the connection it was opened on (shared, so that it keeps working
// after the program connects adoExport anew) and what it learnt of the table's columns when it
// was opened. Every append is one INSERT of the whole row with the values bound, so a failed
// append leaves nothing pending and the next one starts clean. A copy shares nothing but the
// connection. Not for use from more than one thread.
class OnlineLogAppender {
 public:
  // One column and its value, in the order the INSERT names them.
  using Row = std::vector<std::pair<std::string, platform::vb::Variant>>;

  // Opens on `table` (letters, digits, "_" and "-" only) of `connection`, reading the table's
  // columns without any row. False, closed, when the name is not plain or the table cannot be
  // read (the error's text then in LetzterFehler).
  bool Open(const platform::db::Connection& connection, const std::string& table);
  void Close();
  // adStateOpen (1) once opened, else adStateClosed (0).
  int State() const { return open_ ? 1 : 0; }

  // Inserts `row`. A text longer than its column's defined size is cut to that size (a
  // column of the embedded engine refuses it otherwise, a server column cuts it alike); on the
  // embedded engine a Double for a whole-number column is converted as Jet converts it (CLng),
  // a server converts it itself. Raises VbError 3704 when closed, and the engine's error when
  // the row is refused (a column missing, a value that does not fit).
  void Append(const Row& row);

 private:
  // What the appender knows of a column of the table.
  struct Column {
    bool whole_number = false;
    int64_t text_size = 0;  // 0: no text, or a text without a size
  };
  struct NoCase {
    bool operator()(const std::string& a, const std::string& b) const;
  };

  platform::db::Connection connection_;
  std::string quoted_table_;
  bool jet_ = false;
  bool open_ = false;
  std::map<std::string, Column, NoCase> columns_;
};

}  // namespace orvo
