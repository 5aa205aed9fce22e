#pragma once

#include <string>

namespace platform::ini {

// Holds an exclusive lock (flock) that serialises the writes of all processes to one profile
// file across their read, change and replace, so that no process writes back a file without
// another's entry. The lock is taken on "<file>.lock" beside the profile: a lock on the
// profile itself would be lost the moment the replace puts a new file in its place. The lock
// file is created when missing (never through a link) and left in place for the next writer.
class ProfileLock {
 public:
  // Waits for the lock of the profile at `profile_path` (a path of this machine).
  explicit ProfileLock(const std::string& profile_path);
  ~ProfileLock();
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;

  // False when the lock file could not be opened or locked (a missing or unwritable folder).
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace platform::ini
