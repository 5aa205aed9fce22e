#pragma once

#include <fcntl.h>

#include <cerrno>
#include <string>

#include "orvomaster/counterfiles/file_seam.h"

// For tests: a file seam that lets the first `erlaubt` changing calls through (writes, size
// changes, flushes, renames, deletions, folder creations) and fails every later call with EIO,
// as if the program had stopped there. Reads and opens for reading stay allowed, so the code
// under test can run on until it notices. Installed for its lifetime.
namespace orvo::testing {

class StoppingSeam : public FileSeam {
 public:
  explicit StoppingSeam(int erlaubt) : erlaubt_(erlaubt) { SetFileSeam(this); }
  ~StoppingSeam() override { SetFileSeam(nullptr); }

  // The changing calls made so far, failed ones included.
  int aufrufe() const { return aufrufe_; }
  bool gestoppt() const { return aufrufe_ > erlaubt_; }

  int Open(const std::string& path, int flags, mode_t mode) override {
    if ((flags & (O_WRONLY | O_RDWR | O_CREAT)) == 0) return FileSeam::Open(path, flags, mode);
    return Darf() ? FileSeam::Open(path, flags, mode) : Fehler();
  }
  ssize_t PWrite(int fd, const void* b, size_t n, off_t o) override {
    return Darf() ? FileSeam::PWrite(fd, b, n, o) : Fehler();
  }
  int Truncate(int fd, off_t n) override { return Darf() ? FileSeam::Truncate(fd, n) : Fehler(); }
  int Sync(int fd) override { return Darf() ? FileSeam::Sync(fd) : Fehler(); }
  int Rename(const std::string& a, const std::string& b) override {
    return Darf() ? FileSeam::Rename(a, b) : Fehler();
  }
  int Unlink(const std::string& p) override { return Darf() ? FileSeam::Unlink(p) : Fehler(); }
  int MkDir(const std::string& p) override { return Darf() ? FileSeam::MkDir(p) : Fehler(); }

 private:
  bool Darf() { return ++aufrufe_ <= erlaubt_; }
  static int Fehler() {
    errno = EIO;
    return -1;
  }

  int erlaubt_;
  int aufrufe_ = 0;
};

}  // namespace orvo::testing
