#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The name of a collector's raw table (the collector's iername, also the ZQuelle of its
// meters) as it may reach SQL: only letters, digits, "_" and "-", and always quoted for the
// engine, since such a name can begin with a digit or hold a "-".
namespace orvo {

// True when `name` is not empty and holds only ASCII letters, digits, "_" and "-".
bool IsRawTableName(std::string_view name);

// `name` quoted for the engine type (5 MySQL: back quotes; any other: brackets, which the
// SQLite provider and SQL Server read). The caller checks the name with IsRawTableName first.
std::string QuotedRawTableName(std::string_view name, int16_t engine_type);

// The value column of input `input` in a raw table: "E" and three digits ("E001").
std::string RawValueColumn(int32_t input);

}  // namespace orvo
