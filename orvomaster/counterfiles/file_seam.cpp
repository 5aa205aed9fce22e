/*
 * Implements the seam as direct POSIX calls and keeps the seam in use behind a static pointer that
 * tests may swap.
 */
#include "orvomaster/counterfiles/file_seam.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace orvo {

int FileSeam::Open(const std::string& path, int flags, mode_t mode) {
  // O_CLOEXEC is added to every open, so descriptors are not passed on to programs started by
  // exec.
  return ::open(path.c_str(), flags | O_CLOEXEC, mode);
}

ssize_t FileSeam::PRead(int fd, void* buffer, size_t length, off_t offset) {
  return ::pread(fd, buffer, length, offset);
}

ssize_t FileSeam::PWrite(int fd, const void* buffer, size_t length, off_t offset) {
  return ::pwrite(fd, buffer, length, offset);
}

int FileSeam::Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int FileSeam::Sync(int fd) { return ::fsync(fd); }

int64_t FileSeam::Size(int fd) {
  struct stat st {};
  // A failing fstat gives -1, which no real length can be.
  if (::fstat(fd, &st) != 0) return -1;
  return st.st_size;
}

int FileSeam::Close(int fd) { return ::close(fd); }

int FileSeam::Rename(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str());
}

int FileSeam::Unlink(const std::string& path) { return ::unlink(path.c_str()); }

int FileSeam::MkDir(const std::string& path) { return ::mkdir(path.c_str(), 0755); }

namespace {
FileSeam system_seam;
FileSeam* current_seam = &system_seam;
}  // namespace

FileSeam& CurrentFileSeam() { return *current_seam; }

// A nullptr restores the built-in seam, so CurrentFileSeam never dereferences null.
void SetFileSeam(FileSeam* seam) { current_seam = seam != nullptr ? seam : &system_seam; }

}  // namespace orvo
