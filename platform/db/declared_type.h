#pragma once

#include <cstdint>
#include <string_view>

#include "platform/db/data_types.h"

namespace platform::db {

// The ADO type and defined size that Jet reported for a column of a declared type.
struct DeclaredType {
  DataTypeEnum type = adEmpty;
  int64_t size = 0;  // characters of a text, bytes otherwise
  int precision = 0;
  int scale = 0;
};

// Reads a column type as a Jet (SQLite) table declares it: Jet's DDL names and their
// synonyms ("LONG", "TEXT(50)", "DOUBLE", "DATE", "BIT", "MEMO", "CURRENCY", "LONGBINARY",
// "INTEGER", "VARCHAR(20)", ...), letters in any case. An empty or unknown declaration gives
// adEmpty (the values decide).
DeclaredType TypeFromDeclaration(std::string_view declaration);

// The DAO type code of an ADO type, as DAO reported the same column (dbLong for adInteger,
// dbText for the text types, dbMemo for long texts, ...); 0 when DAO has no such type.
int DaoTypeFromAdo(DataTypeEnum type);

// The ADO type and size of a DAO type code with a DAO size (CreateField); size 0 takes the
// type's default (255 for text).
DeclaredType TypeFromDao(int dao_type, int64_t size);

// The Jet DDL text of a DAO type code ("LONG", "TEXT(50)", "DATETIME"...), for the tables
// DAO creates.
const char* JetTypeName(int dao_type);

}  // namespace platform::db
