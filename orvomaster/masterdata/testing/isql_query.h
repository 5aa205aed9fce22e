#pragma once

#include <string>
#include <vector>

// For tests: a query run by unixODBC's isql, a program of its own that reads a server
// database independently of this system's ODBC layer.
namespace orvo::testing {

// The rows `sql` gives on the connection `connection_text` (passed to isql -k), one text a
// row with the columns separated by "|". A failure to run isql gives one row "isql failed".
std::vector<std::string> IsqlRows(const std::string& connection_text, const std::string& sql);

}  // namespace orvo::testing
