#include "platform/text/replacement_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/text/codepage.h"
#include "platform/text/text_file.h"

namespace platform::text {
namespace {

constexpr mode_t kNewFileMode = 0644;

// A link is written through to the file it names, not replaced by a plain file.
std::string FollowLink(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return path;
  std::string resolved = real;
  std::free(real);
  return resolved;
}

// The folder that holds `path`.
// Flushes a folder's entries to disk. A failure is not reported: by now the rename has been
// made and the new file is in place.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Closes a descriptor keeping errno as it was.
void CloseKeepingErrno(int fd) {
  const int saved = errno;
  ::close(fd);
  errno = saved;
}

}  // namespace

std::string NativeFolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool MayWriteFile(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return errno == ENOENT;
  if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0) return true;
  errno = EACCES;
  return false;
}

ReplacementFile::~ReplacementFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool ReplacementFile::Open(const std::string& path, bool keep_old) {
  target_ = FollowLink(path);
  if (!MayWriteFile(target_)) return false;
  std::string pattern = target_ + ".XXXXXX";
  fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return false;
  temp_ = pattern;

  struct stat st;
  if (::stat(target_.c_str(), &st) == 0) {
    // Only a privileged process may give a file away; others keep their own ownership.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0 && errno != EPERM) return false;
    if (!SetMode(st.st_mode & 07777)) return false;
    return !keep_old || CopyFrom(target_);
  }
  return SetMode(kNewFileMode);
}

bool ReplacementFile::Write(std::string_view text) {
  return WriteAllBytes(fd_, Utf8ToCp1252(text));
}

bool ReplacementFile::CopyFrom(const std::string& path) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || (n > 0 && !WriteAllBytes(fd_, std::string_view(buffer.data(), n)))) {
      CloseKeepingErrno(in);
      return false;
    }
    if (n == 0) break;
  }
  ::close(in);
  return true;
}

bool ReplacementFile::SetMode(mode_t mode) { return ::fchmod(fd_, mode) == 0; }

bool ReplacementFile::Commit() {
  if (::fsync(fd_) != 0) return false;
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return false;
  if (::rename(temp_.c_str(), target_.c_str()) != 0) return false;
  temp_.clear();
  SyncFolder(NativeFolderOf(target_));
  return true;
}

}  // namespace platform::text
