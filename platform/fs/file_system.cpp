/*
 * Carries out the VB file and folder statements with POSIX calls, turning each stored path into a
 * native one and each failure into a VB number. Dir(pattern) reads, filters and byte-sorts a whole
 * folder into the one process-wide search; Dir() then hands out one name per call and clears the
 * search after the last, so a further Dir() raises 5. Kill lists with the same splitting and
 * matching and deletes what Dir would list as files.
 */
#include "platform/fs/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/fs/file_errors.h"
#include "platform/fs/path_map.h"
#include "platform/vb/error.h"

namespace platform::fs {
namespace {

// A stored pattern split at its last "\" or "/": the folder resolved on this machine
// (with its trailing "/", or "" for the current folder) and the last part as written.
struct FolderAndName {
  std::string folder;
  std::string name;
};

// Only the folder is resolved; the last part stays as written because it is a pattern.
// "C:\Daten\*.txt" gives the resolved folder and "*.txt", and a trailing "\" gives an empty name.
FolderAndName SplitPattern(std::string_view stored) {
  const std::string native = ToNativePath(stored);
  const size_t slash = native.rfind('/');
  if (slash == std::string::npos) return {"", native};
  return {ResolvePath(native.substr(0, slash + 1)), native.substr(slash + 1)};
}

bool IsFolder(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The names in `folder` that match `pattern` (all names for an empty pattern), sorted by
// their bytes so that a search runs the same way every time. Folders only when
// `with_folders`. nullopt (errno set) when the folder cannot be read.
std::optional<std::vector<std::string>> MatchingNames(const std::string& folder,
                                                      const std::string& pattern,
                                                      bool with_folders) {
  DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
  if (dir == nullptr) return std::nullopt;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    const bool dots = name == "." || name == "..";
    // "." and ".." are folders, so they count only with `with_folders`.
    if (dots && !with_folders) continue;
    if (!pattern.empty() && !NameMatchesPattern(name, pattern)) continue;
    bool is_folder = entry->d_type == DT_DIR;
    // DT_UNKNOWN carries no type and DT_LNK says nothing of the link's target, so these entries
    // are stat'ed; `folder + name` works because `folder` is empty or ends in "/".
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) is_folder = IsFolder(folder + name);
    if (is_folder && !with_folders) continue;
    names.push_back(name);
  }
  ::closedir(dir);
  // readdir has no fixed order; byte order puts "Z1001…" before "z1001…".
  std::sort(names.begin(), names.end());
  return names;
}

// The one Dir search of the process.
struct DirSearch {
  std::vector<std::string> names;
  size_t next = 0;
  bool active = false;
};

DirSearch& CurrentSearch() {
  static DirSearch search;
  return search;
}

vb::VbDate LocalDate(time_t seconds) {
  struct tm local;
  ::localtime_r(&seconds, &local);
  return vb::SerialFromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                             local.tm_min, local.tm_sec);
}

struct stat StatOrRaise(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0) RaiseFileError(errno, native);
  return st;
}

// Writes all bytes; false on a failed write (errno set).
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

std::string ExecutablePath() {
  std::string buffer(4096, '\0');
  // readlink adds no NUL, so the buffer is cut to the count it returns; on failure the result is
  // empty.
  const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (n <= 0) return {};
  buffer.resize(static_cast<size_t>(n));
  return buffer;
}

}  // namespace

std::string Dir(std::string_view pattern, int attributes) {
  const FolderAndName parts = SplitPattern(pattern);
  DirSearch& search = CurrentSearch();
  // A missing or unreadable folder yields no names, not an error: the first call returns "" and
  // ends the search.
  auto names = MatchingNames(parts.folder, parts.name, (attributes & kVbDirectory) != 0);
  search.names = names ? std::move(*names) : std::vector<std::string>{};
  search.next = 0;
  search.active = true;
  return Dir();
}

std::string Dir() {
  DirSearch& search = CurrentSearch();
  if (!search.active) vb::Raise(vb::kErrInvalidCall);
  if (search.next >= search.names.size()) {
    // Resetting makes the search inactive, so the next Dir() without a pattern raises 5.
    search = DirSearch{};
    return {};
  }
  return search.names[search.next++];
}

void MkDir(std::string_view path) {
  const std::string native = ResolvePath(path);
  if (::mkdir(native.c_str(), 0777) == 0) return;
  // RaiseFileError would turn EEXIST into 58; for an existing folder VB gives 75.
  if (errno == EEXIST) vb::Raise(vb::kErrPathFileAccess);
  if (errno == ENOENT) vb::Raise(vb::kErrPathNotFound);
  RaiseFileError(errno, native);
}

void RmDir(std::string_view path) {
  const std::string native = ResolvePath(path);
  if (::rmdir(native.c_str()) == 0) return;
  // A missing folder is 76 here, not 53; ENOTEMPTY goes on to RaiseFileError, which gives 75.
  if (errno == ENOENT) vb::Raise(vb::kErrPathNotFound);
  RaiseFileError(errno, native);
}

void Kill(std::string_view pattern) {
  const FolderAndName parts = SplitPattern(pattern);
  // A folder name alone deletes nothing (an empty last part would match every file).
  if (parts.name.empty()) vb::Raise(vb::kErrFileNotFound);
  const auto names = MatchingNames(parts.folder, parts.name, false);
  if (!names) {
    // MatchingNames fails only in opendir, so these errno values mean the folder is missing.
    if (errno == ENOENT || errno == ENOTDIR) vb::Raise(vb::kErrPathNotFound);
    RaiseFileError(errno, parts.folder);
  }
  if (names->empty()) vb::Raise(vb::kErrFileNotFound);
  // A failure stops the loop; the files already deleted stay deleted.
  for (const auto& name : *names) {
    const std::string path = parts.folder + name;
    if (::unlink(path.c_str()) != 0) RaiseFileError(errno, path);
  }
}

void FileCopy(std::string_view source, std::string_view target) {
  const std::string from = ResolvePath(source);
  const std::string to = ResolvePath(target);
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) RaiseFileError(errno, from);
  struct stat from_st;
  struct stat to_st;
  // Device and inode identify the file however its path is spelt, so a copy onto itself is refused
  // before O_TRUNC could empty it; a target that stat cannot find simply does not match.
  if (::fstat(in, &from_st) != 0 || S_ISDIR(from_st.st_mode) ||
      (::stat(to.c_str(), &to_st) == 0 && to_st.st_dev == from_st.st_dev &&
       to_st.st_ino == from_st.st_ino)) {
    // A folder, or a copy onto the source itself, which would empty it.
    ::close(in);
    vb::Raise(vb::kErrPathFileAccess);
  }
  const int out =
      ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, from_st.st_mode & 0777);
  if (out < 0) {
    // errno is saved first because close may change it.
    const int err = errno;
    ::close(in);
    RaiseFileError(err, to);
  }
  std::vector<char> buffer(1 << 16);
  int err = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    // 0 is end of file; a read error also ends the loop, with `err` set.
    if (n <= 0) break;
    if (!WriteAll(out, buffer.data(), static_cast<size_t>(n))) {
      err = errno;
      break;
    }
  }
  ::close(in);
  // A close failure counts only when nothing failed before, so the first error is the one raised.
  if (::close(out) != 0 && err == 0) err = errno;
  if (err != 0) RaiseFileError(err, to);
}

void Name(std::string_view source, std::string_view target) {
  const std::string from = ResolvePath(source);
  const std::string to = ResolvePath(target);
  struct stat st;
  if (::lstat(from.c_str(), &st) != 0) RaiseFileError(errno, from);
  // An existing target is refused with 58, as rename would replace it; a missing target folder
  // comes back from rename as ENOENT, which RaiseFileError turns into 76.
  if (::lstat(to.c_str(), &st) == 0) vb::Raise(vb::kErrFileAlreadyExists);
  if (::rename(from.c_str(), to.c_str()) != 0) RaiseFileError(errno, to);
}

int64_t FileLen(std::string_view path) {
  return static_cast<int64_t>(StatOrRaise(ResolvePath(path)).st_size);
}

vb::VbDate FileDateTime(std::string_view path) {
  return LocalDate(StatOrRaise(ResolvePath(path)).st_mtime);
}

vb::VbDate FileCreationTime(std::string_view path) {
  const std::string native = ResolvePath(path);
  struct statx stx;
  // Without birth times the file system leaves STATX_BTIME out of stx_mask; that, or a zero birth
  // time, falls back to the last change.
  if (::statx(AT_FDCWD, native.c_str(), 0, STATX_BTIME | STATX_MTIME, &stx) != 0) {
    RaiseFileError(errno, native);
  }
  const bool has_birth = (stx.stx_mask & STATX_BTIME) != 0 && stx.stx_btime.tv_sec != 0;
  return LocalDate(static_cast<time_t>(has_birth ? stx.stx_btime.tv_sec : stx.stx_mtime.tv_sec));
}

std::string CurDir() {
  std::string buffer(512, '\0');
  // ERANGE means the buffer is too short: it doubles until the path fits, and any other failure
  // gives "".
  while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  buffer.resize(buffer.find('\0'));
  return buffer;
}

void ChDir(std::string_view path) {
  const std::string native = ResolvePath(path);
  if (::chdir(native.c_str()) == 0) return;
  if (errno == ENOENT || errno == ENOTDIR) vb::Raise(vb::kErrPathNotFound);
  RaiseFileError(errno, native);
}

std::string AppPath() {
  const std::string exe = ExecutablePath();
  const size_t slash = exe.rfind('/');
  // No slash, as for the empty path when readlink failed: the current folder stands in.
  if (slash == std::string::npos) return CurDir();
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string AppExeName() {
  std::string name = ExecutablePath();
  // Without a slash, npos + 1 wraps to 0 and nothing is erased.
  name.erase(0, name.rfind('/') + 1);
  const size_t dot = name.rfind('.');
  // dot > 0 keeps a name that only starts with a dot whole; "orvo.bin" becomes "orvo".
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return name;
}

}  // namespace platform::fs
