#include "orvomaster/foundation/testing/lock_holder_process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "orvomaster/foundation/installation_lock.h"
#include "platform/fs/path_map.h"

namespace orvo::testing {

LockHolderProcess::LockHolderProcess(const std::string& folder) {
  const std::string file =
      (std::filesystem::path(platform::fs::ResolvePath(folder)) / kInstallationLockName).string();
  int ready[2];
  int release[2];
  if (::pipe2(ready, O_CLOEXEC) != 0) return;
  if (::pipe2(release, O_CLOEXEC) != 0) {
    ::close(ready[0]);
    ::close(ready[1]);
    return;
  }
  pid_ = ::fork();
  if (pid_ == 0) {
    // The child: only system calls from here on. It reports whether it holds the lock and
    // keeps it until the parent closes its end of the release pipe.
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
    const char ok = fd >= 0 && ::flock(fd, LOCK_SH) == 0 ? 1 : 0;
    if (::write(ready[1], &ok, 1) != 1) ::_exit(1);
    char byte;
    while (::read(release[0], &byte, 1) > 0) {
    }
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  release_fd_ = release[1];
  char ok = 0;
  if (pid_ > 0 && ::read(ready[0], &ok, 1) == 1) holding_ = ok == 1;
  ::close(ready[0]);
}

LockHolderProcess::~LockHolderProcess() {
  if (release_fd_ >= 0) ::close(release_fd_);
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
  }
}

}  // namespace orvo::testing
