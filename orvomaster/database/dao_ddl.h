#pragma once

#include <cstdint>
#include <string>

#include "platform/db/dao_database.h"

// The two table-definition operations the schema update of the basis database rests on.
// Type codes are DAO's (1 Boolean ... 4 Long ... 7 Double, 8 Date/Time, 10 Text, 12 Memo).
// Neither logs nor raises: the outcome is the result and, on failure, LetzterFehler.
namespace orvo {

// Creates table `tableName` with one field `fieldName` of `typeCode` (the type's default
// size) and `attributes` (16: an autoincrement counter, 0: an ordinary field). Returns 0
// when created, -1 when the definition could not be built, -2 when the table could not be
// added to the database (above all: a table of that name exists).
int16_t DDL_CreateTableDAO(platform::db::dao::Database& database, const std::string& tableName,
                           const std::string& fieldName, int16_t typeCode, int32_t attributes);

// Adds field `fieldName` of `typeCode` and `size` to the existing table `tableName`. A Long
// (4) of size 16 is an autoincrement counter, not a width; a Text of size 16 holds 16
// characters. Returns 0 when added, else the number of the error that stopped it (above all:
// the field exists, compared without regard to case, or the table does not).
int32_t DDL_AddFieldDAO(platform::db::dao::Database& database, const std::string& tableName,
                        const std::string& fieldName, int16_t typeCode, int32_t size);

}  // namespace orvo
