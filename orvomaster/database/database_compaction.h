#pragma once

#include <string>
#include <vector>

#include "orvomaster/foundation/installation_lock.h"
#include "platform/db/connection.h"

// Compacting a database file of the Jet engine type (a SQLite file) without ever putting its
// data at risk: no other process of the installation may hold the file's folder, every
// handle of the program on the file is closed first, a backup copy with a name of its own is
// made, the file is compacted into a temporary file beside it, and that takes the file's
// place by an atomic rename. Paths are stored paths (".\DB005\basis.mdb").
namespace orvo {

// The reason a file is not replaced while another process of the installation runs.
inline constexpr const char* kFileInUseElsewhere =
    "Die Datenbank wird von einem anderen laufenden OrvoMaster benutzt.";

// Closes the system's connections (adobasis, ado_ZStaende, rohdaten, adoExport) and the
// databases of the DAO engine that have the file open, and returns the connections it
// closed. Never raises.
std::vector<platform::db::Connection> CloseHandlesOnFile(const std::string& path);

// Opens the connections again with the settings they had (a failure leaves one closed).
void ReopenConnections(std::vector<platform::db::Connection>& connections);

// The program's hold on a database file while the file is replaced (compacted, repaired):
// the exclusive hold of the installation lock of the file's folder, and every handle of the
// program on the file closed. When the hold ends, the ADO connections that were open on the
// file are opened again with the connection text they had; the DAO handles stay closed (their
// owners open them again).
class FileReplacementHold {
 public:
  // Raises VbError 70 with kFileInUseElsewhere, closing nothing, when another process of the
  // installation holds the folder.
  explicit FileReplacementHold(const std::string& path);
  ~FileReplacementHold();
  FileReplacementHold(const FileReplacementHold&) = delete;
  FileReplacementHold& operator=(const FileReplacementHold&) = delete;

 private:
  ExclusiveInstallationLock lock_;
  std::vector<platform::db::Connection> closed_;
};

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
