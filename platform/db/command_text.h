#pragma once

#include <string>
#include <string_view>

namespace platform::db {

// The SQL for a recordset's or command's source: a bare table name (or one in brackets),
// or any text with adCmdTable, reads the whole table; any other text stays as it is.
std::string SourceText(std::string_view source, int options);

// Whether a statement may change tables (CREATE, ALTER, DROP, SELECT ... INTO), after which
// what was read of the tables is stale.
bool ChangesSchema(std::string_view sql);

}  // namespace platform::db
