#pragma once

#include <cstdint>
#include <string>

// The recordset's AddNew/Update path against a bare prepared SQLite statement.
namespace platform::db::bench {

// Both paths on SQLite, the best of `repeats` runs of each; prints them. 0 when both ran.
int RunSqliteInsert(int64_t rows, int repeats);

// The recordset path on an ODBC connection (rows per second); the table
// orvo_bench_rohdaten is made and dropped. 0 when it ran.
int RunOdbcInsert(const std::string& connection_text, int64_t rows);

}  // namespace platform::db::bench
