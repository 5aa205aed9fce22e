#pragma once

#include <string>

// The lock file "orvo.lock" in a database folder, by which the processes of one installation
// keep each other from replacing a database file that another of them has open. Every process
// holds the lock shared (flock LOCK_SH) from the moment its database folder is known until it
// ends; a process about to replace a database file of the folder (compacting, repairing)
// holds it exclusively for that time, and gets it only while no other process holds it. The
// locks belong to the process: one that ends or crashes releases them.
namespace orvo {

// The name of the lock file in a database folder.
inline constexpr const char* kInstallationLockName = "orvo.lock";

// Takes the shared lock of the database folder `folder` (a stored path such as ".\DB005\"),
// creating the lock file when missing, and holds it until the process ends or the lock of
// another folder is taken. Waits while another process holds it exclusively. False when the
// lock file cannot be opened or locked (a missing folder); the process then holds no lock.
bool TakeSharedInstallationLock(const std::string& folder);

// Drops the process's shared lock, if any (tests; a process keeps it until it ends).
void ReleaseSharedInstallationLock();

// The exclusive hold on the lock of a database folder for the time of one action. It never
// waits: when another process holds the lock the hold is refused at once. The process's own
// shared lock on the same folder is upgraded and, when the hold ends, held shared again; a
// process without one locks the file for the time of the hold only.
class ExclusiveInstallationLock {
 public:
  // Tries to take the exclusive hold of `folder` (a stored path or a path of this machine).
  explicit ExclusiveInstallationLock(const std::string& folder);
  ~ExclusiveInstallationLock();
  ExclusiveInstallationLock(const ExclusiveInstallationLock&) = delete;
  ExclusiveInstallationLock& operator=(const ExclusiveInstallationLock&) = delete;

  // True when the hold was taken.
  bool Held() const { return held_; }

 private:
  int fd_ = -1;              // the descriptor holding the lock
  bool own_shared_ = false;  // fd_ is the process's shared-lock descriptor
  bool held_ = false;
};

}  // namespace orvo
