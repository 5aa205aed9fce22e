#pragma once

#include <cstdint>

// Reading a result through a Recordset (MoveNext over every row, each field's Value) against
// a bare sqlite3_step loop over the same query.
namespace platform::db::bench {

// Both paths on one SQLite file of `rows` raw records, the best of `repeats` runs of each;
// prints them. 0 when both ran and read the same values.
int RunSqliteRead(int64_t rows, int repeats);

}  // namespace platform::db::bench
