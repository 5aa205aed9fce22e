#pragma once

#include <sqlite3.h>

#include <memory>

#include "platform/db/backend.h"
#include "platform/db/jet_sql.h"

namespace platform::db::sqlite {

// The statement that runs the program's SELECT ... INTO on a handle: it makes the new table
// with the declared types and collations of the source columns, then fills it, both or
// neither (see sqlite_select_into.cpp). Placeholders of the SELECT are bound as usual; it
// returns no rows, RowsAffected counts the rows copied. Throws EngineError when the SELECT
// does not prepare.
std::unique_ptr<Statement> PrepareSelectInto(sqlite3* db, JetSelectInto copy);

}  // namespace platform::db::sqlite
