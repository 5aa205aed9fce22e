#include "orvomaster/foundation/installation_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "platform/fs/path_map.h"

namespace orvo {
namespace {

// The descriptor of the process's shared lock, -1 when it holds none.
int shared_fd = -1;

// The lock file of a folder, opened (and created when missing); -1 on failure. Reading is
// enough for flock, so a lock file that another user created serves as well.
int OpenLockFile(const std::string& folder) {
  const std::filesystem::path file =
      std::filesystem::path(platform::fs::ResolvePath(folder)) / kInstallationLockName;
  return ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
}

// flock, repeated when a signal interrupts it.
int Flock(int fd, int operation) {
  int result;
  do {
    result = ::flock(fd, operation);
  } while (result != 0 && errno == EINTR);
  return result;
}

// True when both descriptors are open on the same file.
bool SameFile(int a, int b) {
  struct stat sa {};
  struct stat sb {};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

bool TakeSharedInstallationLock(const std::string& folder) {
  ReleaseSharedInstallationLock();
  const int fd = OpenLockFile(folder);
  if (fd < 0) return false;
  if (Flock(fd, LOCK_SH) != 0) {
    ::close(fd);
    return false;
  }
  shared_fd = fd;
  return true;
}

void ReleaseSharedInstallationLock() {
  if (shared_fd < 0) return;
  ::close(shared_fd);  // closing the only descriptor of the open file releases its lock
  shared_fd = -1;
}

ExclusiveInstallationLock::ExclusiveInstallationLock(const std::string& folder) {
  const int fd = OpenLockFile(folder);
  if (fd < 0) return;
  if (shared_fd >= 0 && SameFile(fd, shared_fd)) {
    // A second descriptor of this process would conflict with its own shared lock.
    ::close(fd);
    fd_ = shared_fd;
    own_shared_ = true;
  } else {
    fd_ = fd;
  }
  held_ = Flock(fd_, LOCK_EX | LOCK_NB) == 0;
  // A refused conversion may have dropped the shared lock (flock converts by removing the
  // old lock first); the process holds it shared again.
  if (!held_ && own_shared_) Flock(fd_, LOCK_SH);
}

ExclusiveInstallationLock::~ExclusiveInstallationLock() {
  if (own_shared_) {
    if (held_) Flock(fd_, LOCK_SH);
  } else if (fd_ >= 0) {
    ::close(fd_);
  }
}

}  // namespace orvo
