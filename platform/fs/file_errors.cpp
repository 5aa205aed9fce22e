/*
 * Turns the errno of a failed system call on a path into the VB run-time error number and raises
 * it. ENOENT is told apart by whether the folder above the path exists, and the disk-full number
 * is a local constant raised with its own text.
 */
#include "platform/fs/file_errors.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/vb/error.h"

namespace platform::fs {
namespace {

constexpr int32_t kErrDiskFull = 61;

}  // namespace

bool ParentFolderExists(const std::string& native_path) {
  std::string path = native_path;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const size_t slash = path.rfind('/');
  std::string folder;
  if (slash == std::string::npos) {
    folder = ".";
  } else if (slash == 0) {
    folder = "/";
  } else {
    folder = path.substr(0, slash);
  }
  struct stat st;
  return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int32_t VbErrorForErrno(int err, const std::string& native_path) {
  switch (err) {
    case ENOENT:
      return ParentFolderExists(native_path) ? vb::kErrFileNotFound : vb::kErrPathNotFound;
    case ENOTDIR:
      return vb::kErrPathNotFound;
    case ENAMETOOLONG:
      return vb::kErrBadFileNameOrNumber;
    case EEXIST:
      return vb::kErrFileAlreadyExists;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
    case EBUSY:
    case ENOTEMPTY:
    case EXDEV:
      return vb::kErrPathFileAccess;
    case EMFILE:
    case ENFILE:
      return vb::kErrTooManyFiles;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    default:
      return vb::kErrIoError;
  }
}

void RaiseFileError(int err, const std::string& native_path) {
  // Only the disk-full number is raised with its own text; every other number is passed an empty
  // one.
  const int32_t number = VbErrorForErrno(err, native_path);
  vb::Raise(number, number == kErrDiskFull ? "Datenträger voll" : std::string());
}

}  // namespace platform::fs
