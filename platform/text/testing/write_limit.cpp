/*
 * Ignores SIGXFSZ and then lowers the soft RLIMIT_FSIZE for as long as the object lives, so an
 * oversize write fails with EFBIG; the destructor restores both.
 */
#include "platform/text/testing/write_limit.h"

namespace platform::text::testing {

WriteLimit::WriteLimit(rlim_t max_bytes) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGXFSZ, &ignore, &previous_action_);
  ::getrlimit(RLIMIT_FSIZE, &previous_limit_);
  // Copying the old limit keeps its hard maximum unchanged.
  struct rlimit limit = previous_limit_;
  limit.rlim_cur = max_bytes;
  ::setrlimit(RLIMIT_FSIZE, &limit);
}

WriteLimit::~WriteLimit() {
  ::setrlimit(RLIMIT_FSIZE, &previous_limit_);
  ::sigaction(SIGXFSZ, &previous_action_, nullptr);
}

}  // namespace platform::text::testing
