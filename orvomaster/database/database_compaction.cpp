/*
 * Replaces a database file with a compacted copy of itself without the file ever going missing.
 * FileReplacementHold takes the folder's exclusive installation lock and closes every handle the
 * program has on the file: the four system ADO connections and any open DAO databases. When the
 * hold ends, only the ADO connections are reopened. MakeBackupCopy copies the file to a new name
 * beside it, and CompactToTemporary writes the compacted copy to a hidden file in the same folder.
 * ReplaceWithCompacted then renames that file over the original. Stored paths are turned into
 * local paths through ResolvePath before any file call.
 */
#include "orvomaster/database/database_compaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>

#include "orvomaster/database/state.h"
#include "platform/db/connection_string.h"
#include "platform/db/dao_engine.h"
#include "platform/db/db_errors.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/path_map.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;
namespace vb = platform::vb;

// True when the stored path `stored` names the same file as the local path `file`.
bool SameFile(const std::string& stored, const std::string& file) {
  std::error_code error;
  // The error_code overload turns a missing or unreadable path into false instead of an exception.
  // Comparing by equivalence matches different spellings of the same file.
  return fs::equivalent(platform::fs::ResolvePath(stored), file, error) && !error;
}

// Closes a system connection when it is a Jet connection on `file`; true when it did.
bool CloseIfOnFile(platform::db::Connection& connection, const std::string& file) {
  try {
    // Closed connections and server providers hold no file, so only open Jet connections are
    // candidates.
    if (connection.State() != platform::db::adStateOpen) return false;
    if (platform::db::ProviderKindOf(connection.Provider()) != platform::db::ProviderKind::kJet) {
      return false;
    }
    if (!SameFile(vb::CStr(connection.Property("Data Source")), file)) return false;
    connection.Close();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// The lock of the folder that holds the file.
std::string FolderOf(const std::string& path) {
  // The lock is taken on the folder, not on the file, so it covers the backup and the temporary
  // files created next to the file.
  return fs::path(platform::fs::ResolvePath(path)).parent_path().string();
}

// Copies the open file `in` into the open file `out` and flushes it to the disk.
bool CopyContents(int in, int out) {
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    // A read of 0 bytes means end of file.
    if (n == 0) break;
    if (n < 0) {
      // An interrupted call is retried. Any other error fails the whole copy.
      if (errno == EINTR) continue;
      return false;
    }
    // write may accept fewer bytes than asked, so this loops until the whole chunk is out.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      done += w;
    }
  }
  // The copy is forced to disk before success is reported, so a backup counts as made only once it
  // is durable.
  return ::fsync(out) == 0;
}

// Appends the text for the current errno, so callers must not change errno between the failing
// call and this one.
[[noreturn]] void RaiseFileError(int32_t number, const std::string& what) {
  vb::Raise(number, what + ": " + std::strerror(errno));
}

}  // namespace

std::vector<platform::db::Connection> CloseHandlesOnFile(const std::string& path) {
  // Resolved once, so every comparison below uses the same local path.
  const std::string file = platform::fs::ResolvePath(path);
  std::vector<platform::db::Connection> closed;
  for (auto* connection : {&adobasis, &ado_ZStaende, &rohdaten, &adoExport}) {
    // A copy shares the connection, so opening it again opens the global.
    if (CloseIfOnFile(*connection, file)) closed.push_back(*connection);
  }
  // DAO databases are closed on a best-effort basis. They are not returned, so they are not
  // reopened later.
  try {
    for (auto& workspace : platform::db::dao::DBEngine().Workspaces()) {
      for (auto& database : workspace.Databases()) {
        if (database.IsOpen() && SameFile(database.Name(), file)) database.Close();
      }
    }
  } catch (const std::exception&) {
  }
  return closed;
}

void ReopenConnections(std::vector<platform::db::Connection>& connections) {
  for (platform::db::Connection& connection : connections) {
    try {
      // Only connections that are still closed are opened. A failure is ignored and leaves that
      // connection closed.
      if (connection.State() == platform::db::adStateClosed) connection.Open();
    } catch (const std::exception&) {
    }
  }
}

// The lock is acquired in the initializer. Raising here leaves every handle untouched, because
// closed_ has not been filled yet.
FileReplacementHold::FileReplacementHold(const std::string& path) : lock_(FolderOf(path)) {
  if (!lock_.Held()) vb::Raise(vb::kErrPermissionDenied, kFileInUseElsewhere);
  closed_ = CloseHandlesOnFile(path);
}

// Only the ADO connections collected in the constructor are reopened.
FileReplacementHold::~FileReplacementHold() { ReopenConnections(closed_); }

std::string MakeBackupCopy(const std::string& path) {
  const fs::path file = platform::fs::ResolvePath(path);
  const int in = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) vb::Raise(vb::kErrFileNotFound, "Die Datei '" + path + "' wurde nicht gefunden.");
  // The timestamp has second precision, so two backups in the same second differ only by the
  // counter.
  const std::string stamp = vb::Format(vb::Now(), "yymmddhhnnss");
  for (int counter = 1;; ++counter) {
    const fs::path backup =
        file.parent_path() / (stamp + "_" + std::to_string(counter) + file.filename().string());
    // O_EXCL creates the backup only if no file has that name. On EEXIST the next counter is
    // tried, so a second backup in the same second becomes "_2" and nothing is overwritten. New
    // backups get mode 0600.
    const int out = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0 && errno == EEXIST) continue;
    if (out < 0) {
      ::close(in);
      RaiseFileError(vb::kErrPathFileAccess,
                     "Die Sicherung '" + backup.string() + "' kann nicht angelegt werden");
    }
    const bool copied = CopyContents(in, out);
    // The result of close is checked too, because a write error can surface only when the file is
    // closed.
    const bool closed = ::close(out) == 0;
    ::close(in);
    if (!copied || !closed) {
      // A partial backup is deleted, so a failed copy leaves no backup behind.
      std::remove(backup.c_str());
      RaiseFileError(vb::kErrPathFileAccess,
                     "Die Sicherung '" + backup.string() + "' konnte nicht geschrieben werden");
    }
    return backup.string();
  }
}

std::string CompactToTemporary(const std::string& path) {
  const fs::path file = platform::fs::ResolvePath(path);
  fs::path temporary;
  for (int counter = 1;; ++counter) {
    // The name starts with a dot and carries the process id and a counter. The first counter whose
    // name does not exist yet is used, which keeps concurrent processes apart.
    temporary = file.parent_path() / ("." + file.filename().string() + ".komprimiert-" +
                                      std::to_string(::getpid()) + "-" + std::to_string(counter));
    std::error_code error;
    if (!fs::exists(temporary, error)) break;
  }
  try {
    // The engine writes only the temporary file. The original stays as it was until the rename.
    platform::db::CompactSqliteDatabase(file.string(), temporary.string());
  } catch (const std::exception& e) {
    // A partly written temporary file is removed before the engine's error is raised as E_FAIL.
    std::remove(temporary.c_str());
    vb::Raise(platform::db::kEFail, e.what());
  }
  return temporary.string();
}

void ReplaceWithCompacted(const std::string& compacted, const std::string& path) {
  const std::string file = platform::fs::ResolvePath(path);
  // The temporary file sits in the same folder as the target, so the rename stays on one file
  // system and swaps the file atomically.
  if (std::rename(compacted.c_str(), file.c_str()) != 0) {
    // errno is saved around remove so that the error text reports why the rename failed, not the
    // cleanup.
    const int saved = errno;
    std::remove(compacted.c_str());
    errno = saved;
    RaiseFileError(vb::kErrPathFileAccess,
                   "Die komprimierte Datenbank kann '" + path + "' nicht ersetzen");
  }
}

void CompactInPlace(const std::string& path) {
  // This function takes no hold and makes no backup itself; it only compacts and then replaces.
  ReplaceWithCompacted(CompactToTemporary(path), path);
}

}  // namespace orvo
