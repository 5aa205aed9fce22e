#pragma once

#include <sys/types.h>

#include "orvomaster/counterfiles/file_seam.h"

// For tests: a file seam that counts the reads, so that a test can bound how much of a file
// a search touches. Installed for its lifetime.
namespace orvo::testing {

class CountingSeam : public FileSeam {
 public:
  CountingSeam() { SetFileSeam(this); }
  ~CountingSeam() override { SetFileSeam(nullptr); }
  CountingSeam(const CountingSeam&) = delete;
  CountingSeam& operator=(const CountingSeam&) = delete;

  int reads() const { return reads_; }
  void Reset() { reads_ = 0; }

  ssize_t PRead(int fd, void* buffer, size_t length, off_t offset) override {
    ++reads_;
    return FileSeam::PRead(fd, buffer, length, offset);
  }

 private:
  int reads_ = 0;
};

}  // namespace orvo::testing
