#pragma once

#include <sys/resource.h>

#include <csignal>

namespace platform::text::testing {

// For tests: while it lives, no file of the process can grow past `max_bytes` (the soft
// RLIMIT_FSIZE), and a write that would passes fails with EFBIG instead of raising SIGXFSZ.
// A write then fails half-way, as on a full disk, also when the tests run as root. The
// previous limit and signal handling come back at the end.
class WriteLimit {
 public:
  explicit WriteLimit(rlim_t max_bytes);
  ~WriteLimit();
  WriteLimit(const WriteLimit&) = delete;
  WriteLimit& operator=(const WriteLimit&) = delete;

 private:
  struct rlimit previous_limit_ {};
  struct sigaction previous_action_ {};
};

}  // namespace platform::text::testing
