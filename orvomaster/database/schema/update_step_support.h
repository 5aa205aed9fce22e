#pragma once

#include <cstdint>

#include "orvomaster/database/schema/update_steps.h"
#include "platform/db/data_types.h"

// The column types the step list passes, as short names for its files.
namespace orvo {

inline constexpr ColumnType kBoolean{platform::db::dbBoolean, 0};
inline constexpr ColumnType kByte{platform::db::dbByte, 0};
inline constexpr ColumnType kInteger{platform::db::dbInteger, 0};
inline constexpr ColumnType kLong{platform::db::dbLong, 0};
// A Long the database numbers itself.
inline constexpr ColumnType kCounter{platform::db::dbLong, 16};
// Measured values and readings are Double throughout: a Single keeps only about seven digits.
inline constexpr ColumnType kDouble{platform::db::dbDouble, 0};
inline constexpr ColumnType kDate{platform::db::dbDate, 0};
constexpr ColumnType Text(int32_t length) { return {platform::db::dbText, length}; }

}  // namespace orvo
