#pragma once

#include <string>

#include "platform/db/connection.h"

// The check of a column name handed in as text against the raw table it is meant for, before
// the name reaches a statement.
namespace orvo {

// `column` quoted for the connection's engine when it is a plain name (letters, digits, "_",
// "-") and a column of `quoted_table` (a raw table already quoted, CheckedRawTable); otherwise
// "" and LetzterFehler "Spalte <column> fehlt in Tabelle <quoted_table>".
std::string CheckedRawColumn(platform::db::Connection& connection, const std::string& quoted_table,
                             const std::string& column);

}  // namespace orvo
