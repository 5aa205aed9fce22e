#pragma once

#include <sys/types.h>

#include <string>

namespace orvo::testing {

// For tests: a second process of the installation. It holds the shared lock of a database
// folder (installation_lock.h) from construction until the object goes, the way another
// running OrvoMaster would.
class LockHolderProcess {
 public:
  // Forks; returns once the child holds the lock of `folder` (a stored path).
  explicit LockHolderProcess(const std::string& folder);
  ~LockHolderProcess();
  LockHolderProcess(const LockHolderProcess&) = delete;
  LockHolderProcess& operator=(const LockHolderProcess&) = delete;

  // True when the child took the lock.
  bool Holding() const { return holding_; }

 private:
  pid_t pid_ = -1;
  int release_fd_ = -1;  // closing it lets the child end
  bool holding_ = false;
};

}  // namespace orvo::testing
