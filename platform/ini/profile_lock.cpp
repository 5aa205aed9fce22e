/*
 * The constructor takes an exclusive flock on the lock file beside the profile, retrying when a
 * signal interrupts the wait. The destructor's close releases it. On any failure fd_ stays -1.
 */
#include "platform/ini/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform::ini {

ProfileLock::ProfileLock(const std::string& profile_path) {
  const std::string lock_path = profile_path + ".lock";
  const int fd = ::open(lock_path.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return;
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    ::close(fd);
    return;
  }
  fd_ = fd;
}

ProfileLock::~ProfileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the lock
}

}  // namespace platform::ini
