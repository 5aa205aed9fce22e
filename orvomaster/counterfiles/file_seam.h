#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// The operating-system calls behind the counter files, gathered in one interface so that
// tests can make any of them fail (a full disk, a crash after the n-th call). Paths here are
// paths of this machine. Every member returns what its POSIX twin returns (-1 and errno on
// failure).
namespace orvo {

class FileSeam {
 public:
  virtual ~FileSeam() = default;
  virtual int Open(const std::string& path, int flags, mode_t mode);
  virtual ssize_t PRead(int fd, void* buffer, size_t length, off_t offset);
  virtual ssize_t PWrite(int fd, const void* buffer, size_t length, off_t offset);
  virtual int Truncate(int fd, off_t length);
  virtual int Sync(int fd);
  // The file's length in bytes, -1 on failure.
  virtual int64_t Size(int fd);
  virtual int Close(int fd);
  virtual int Rename(const std::string& from, const std::string& to);
  virtual int Unlink(const std::string& path);
  virtual int MkDir(const std::string& path);
};

// The seam in use: the plain system calls unless a test installed another.
FileSeam& CurrentFileSeam();
// Installs `seam` (nullptr: the plain system calls again). The caller keeps it alive.
void SetFileSeam(FileSeam* seam);

}  // namespace orvo
