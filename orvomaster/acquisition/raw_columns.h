#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The texts the readings importers send to a collector's raw table: value column names and the
// two raw queries.
namespace orvo {

// The table name quoted for the engine type; a name that cannot be a raw table
// (IsRawTableName) raises error 5 with "Ungültiger Tabellenname: " and the name.
std::string CheckedRawTable(const std::string& table, int16_t engine_type);

// "E" and the column number in three digits ("E005").
std::string ValueColumnName(int32_t column);

// The raw rows of one value column for the work grid: DT, TM, MEZ and the column of the rows
// newer than the first bound value ("?" for a Tm) of the memory file given as the second,
// without the overflow mark, oldest first. The table name is checked (raises 5 when it is no
// raw-table name) and quoted for the engine type.
std::string RawSeriesQuery(const std::string& table, const std::string& column,
                           int16_t engine_type);

// The raw rows that the readings importers walk: DT, TM and the columns, newer than the
// first bound Tm, of the memory file bound second, and with `until` also not later than a
// third bound Tm; oldest first. Rows whose first column holds the overflow mark 2147483647
// are left out; rows where it is Null are not.
std::string RawWalkQuery(const std::string& table, const std::vector<std::string>& columns,
                         bool until, int16_t engine_type);

}  // namespace orvo
