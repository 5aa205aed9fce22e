#include "orvomaster/database/schema/mandant_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include "orvomaster/database/schema/basis_template.h"
#include "platform/db/backend.h"
#include "platform/db/dao_engine.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

using platform::vb::Raise;

bool Exists(const std::string& native_path) {
  struct stat info;
  return stat(native_path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& native_path) {
  struct stat info;
  return stat(native_path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// An empty file made under a temporary name beside its final one. It is removed when the
// object goes; once put in place, the final name keeps the file.
class PendingFile {
 public:
  PendingFile(const std::string& folder, const std::string& name) {
    std::string pattern = folder + "/." + name + ".XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    int fd = mkstemp(buffer.data());
    if (fd < 0) platform::fs::RaiseFileError(errno, pattern);
    // mkstemp makes the file private; a database file gets the usual rights.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    close(fd);
    path_ = buffer.data();
  }
  ~PendingFile() { unlink(path_.c_str()); }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& path() const { return path_; }

  // Gives the file its final name. A file of that name that appeared meanwhile is kept: 58.
  void PutInPlace(const std::string& target) const {
    if (link(path_.c_str(), target.c_str()) == 0) return;
    if (errno == EEXIST) {
      Raise(platform::vb::kErrFileAlreadyExists,
            platform::vb::ErrorText(platform::vb::kErrFileAlreadyExists) + ": " + target);
    }
    platform::fs::RaiseFileError(errno, target);
  }

 private:
  std::string path_;
};

// Fills an empty SQLite file with the shipped basis tables, in one transaction (the file is
// new and private to this call, so the transaction only saves the commits of each table).
void WriteBasisTables(const std::string& native_path) {
  using namespace platform::db::dao;
  platform::db::OpenSqliteSession(native_path, /*create=*/true);  // the database header
  Database database = DBEngine().OpenDatabase(native_path);
  Workspace workspace = DBEngine().Workspaces(0);
  bool begun = false;
  try {
    workspace.BeginTrans();
    begun = true;
    CreateBasisTemplate(database);
    workspace.CommitTrans();
  } catch (...) {
    if (begun) {
      try {
        workspace.Rollback();
      } catch (const platform::vb::VbError&) {
        // Ended already (a failed commit); the original error is the one to report.
      }
    }
    database.Close();
    throw;
  }
  database.Close();
}

// Makes the table of the Quelm online log in an empty SQLite file.
void WriteQuelmLogTable(const std::string& native_path) {
  std::unique_ptr<platform::db::Session> session =
      platform::db::OpenSqliteSession(native_path, /*create=*/true);
  session->Prepare("CREATE TABLE Online (Tm INTEGER, msg TEXT)", platform::db::SqlDialect::kNative)
      ->Execute();
}

// Writes the header of an empty SQLite database into an empty file.
void WriteEmptyDatabase(const std::string& native_path) {
  platform::db::OpenSqliteSession(native_path, /*create=*/true);
}

// The native path of a Mandant's database folder, without a trailing "/"; 76 when missing.
std::string DatabaseFolder(const std::string& folder) {
  std::string native = platform::fs::ResolvePath(folder);
  while (native.size() > 1 && native.back() == '/') native.pop_back();
  if (!IsFolder(native)) {
    Raise(platform::vb::kErrPathNotFound,
          platform::vb::ErrorText(platform::vb::kErrPathNotFound) + ": " + native);
  }
  return native;
}

// Raises 58 when the folder holds a file `name`, its name compared without regard to case.
void RefuseExisting(const std::string& native_folder, const std::string& name) {
  std::string existing = platform::fs::ResolvePath(native_folder + "/" + name);
  if (Exists(existing)) {
    Raise(platform::vb::kErrFileAlreadyExists,
          platform::vb::ErrorText(platform::vb::kErrFileAlreadyExists) + ": " + existing);
  }
}

}  // namespace

void NeueMandantDatenbanken(const std::string& folder) {
  const std::string native = DatabaseFolder(folder);
  for (const char* name : {kNeueBasisDatei, kNeueRohdatenDatei}) RefuseExisting(native, name);
  const std::string mandant = MandantDesDatenbankordners(native);
  if (!mandant.empty()) NeueQuelmLogVorlage(native, mandant);

  PendingFile basis(native, kNeueBasisDatei);
  WriteBasisTables(basis.path());
  // The raw-data update creates the tables at the first start; the file only needs to be a
  // database, which writing its header makes it.
  PendingFile raw(native, kNeueRohdatenDatei);
  WriteEmptyDatabase(raw.path());

  const std::string basis_target = native + "/" + kNeueBasisDatei;
  basis.PutInPlace(basis_target);
  try {
    raw.PutInPlace(native + "/" + kNeueRohdatenDatei);
  } catch (...) {
    unlink(basis_target.c_str());
    throw;
  }
}

void NeueQuelmLogVorlage(const std::string& folder, const std::string& mandant) {
  const std::string log_folder = DatabaseFolder(folder) + "/LOG" + mandant;
  if (!IsFolder(platform::fs::ResolvePath(log_folder)) && mkdir(log_folder.c_str(), 0777) != 0 &&
      errno != EEXIST) {
    platform::fs::RaiseFileError(errno, log_folder);
  }
  const std::string native = platform::fs::ResolvePath(log_folder);
  if (Exists(platform::fs::ResolvePath(native + "/" + kQuelmLogVorlage))) return;
  PendingFile file(native, kQuelmLogVorlage);
  WriteQuelmLogTable(file.path());
  try {
    file.PutInPlace(native + "/" + kQuelmLogVorlage);
  } catch (const platform::vb::VbError& e) {
    // Put there meanwhile by another installer: that template stays.
    if (e.Number() != platform::vb::kErrFileAlreadyExists) throw;
  }
}

std::string MandantDesDatenbankordners(const std::string& folder) {
  std::string name = platform::fs::ResolvePath(folder);
  while (name.size() > 1 && name.back() == '/') name.pop_back();
  name = name.substr(name.find_last_of('/') + 1);
  if (name.size() < 3 || (name.compare(0, 2, "DB") != 0 && name.compare(0, 2, "db") != 0)) {
    return "";
  }
  const std::string digits = name.substr(2);
  if (digits.find_first_not_of("0123456789") != std::string::npos) return "";
  return digits;
}

void NeueLeereDatenbank(const std::string& folder, const std::string& name) {
  if (name.empty() || name == "." || name == ".." ||
      name.find_first_of("/\\") != std::string::npos) {
    Raise(platform::vb::kErrBadFileNameOrNumber,
          platform::vb::ErrorText(platform::vb::kErrBadFileNameOrNumber) + ": " + name);
  }
  const std::string native = DatabaseFolder(folder);
  RefuseExisting(native, name);
  PendingFile file(native, name);
  WriteEmptyDatabase(file.path());
  file.PutInPlace(native + "/" + name);
}

}  // namespace orvo
