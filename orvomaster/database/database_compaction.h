#pragma once

#include <string>

// Compacting a database file of the Jet engine type (a SQLite file) without ever putting its
// data at risk: every handle of the program on the file is closed first, a backup copy with
// a name of its own is made, the file is compacted into a temporary file beside it, and that
// takes the file's place by an atomic rename. Paths are stored paths (".\DB005\basis.mdb").
namespace orvo {

// Closes the system's connections (adobasis, ado_ZStaende, rohdaten, adoExport) and the
// databases of the DAO engine that have the file open. They stay closed; their users
// reconnect. Never raises.
void CloseHandlesOnFile(const std::string& path);

// Copies the file to a backup beside it named by the current time to the second, a counter
// and the file's name ("260314120746_1basis.mdb"); the counter makes the name unique, and a
// backup is never written over. Returns the backup's path on this machine. Raises VbError 53
// when the file is missing, 75 when the copy fails (no backup is then left behind).
std::string MakeBackupCopy(const std::string& path);

// Compacts the file into a new temporary file in its folder and returns that file's path on
// this machine; the file itself is not changed. Raises VbError E_FAIL with the engine's text.
std::string CompactToTemporary(const std::string& path);

// Renames the compacted file (a path of this machine) over the file, atomically, so that the
// file is either the old one or the compacted one, never missing. On failure the compacted
// file is removed and VbError 75 raised.
void ReplaceWithCompacted(const std::string& compacted, const std::string& path);

// CompactToTemporary, then ReplaceWithCompacted.
void CompactInPlace(const std::string& path);

}  // namespace orvo
