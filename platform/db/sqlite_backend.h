#pragma once

#include <memory>
#include <string>

#include "platform/db/backend.h"

namespace platform::db {

// The Jet engine type on SQLite: a database file of the program ("basis.mdb") is a SQLite
// database. The session translates the program's Jet SQL (jet_sql.h) and registers the
// stand-ins for Jet's functions (jet_functions.h) on its handle. Dates are stored as the
// text of jet_functions.h, Booleans as -1 and 0 like Jet.

// Opens the database file at `path` (a path of this machine) for reading and writing; a
// file without any write permission bit (mode 0444) only for reading, so that writes fail
// with kReadOnly.
// A missing file is an EngineError of class kConnection and is never created, unless
// `create` is set (for tests and for new files this layer makes itself).
std::unique_ptr<Session> OpenSqliteSession(const std::string& path, bool create = false);

// Compacts `source` into `target`, which must not exist: VACUUM INTO a temporary file
// beside the target, then an atomic rename to the target's name. `source` stays as it was.
void CompactSqliteDatabase(const std::string& source, const std::string& target);

// Repairs the file in place: an integrity check, REINDEX, the check again, then the same
// compaction as above into a temporary file that replaces the original atomically. A file
// that is still damaged after REINDEX fails with kGeneral and stays as it was.
void RepairSqliteDatabase(const std::string& path);

}  // namespace platform::db
