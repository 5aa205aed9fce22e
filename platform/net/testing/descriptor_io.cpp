/*
 * Blocking helpers for tests on descriptors that may be non-blocking. WriteAll retries partial
 * sends and waits for room. ReadUpTo gathers reads under one deadline.
 */
#include "platform/net/testing/descriptor_io.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace platform::net::testing {

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    // send fails with ENOTSOCK on a terminal or pipe, so the same bytes go through write instead.
    if (n < 0 && errno == ENOTSOCK) n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{fd, POLLOUT, 0};
      // Each wait for room lasts at most one second; a wait that ends without room, or with an
      // error, gives false.
      if (::poll(&p, 1, 1000) <= 0) return false;
    } else {
      return false;
    }
  }
  return true;
}

std::string ReadUpTo(int fd, size_t count, int milliseconds) {
  std::string got;
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (got.size() < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                    end - std::chrono::steady_clock::now())
                    .count();
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
    char buffer[4096];
    // Reading no more than the bytes still wanted keeps the result at most `count` long: with
    // count 5 and 3 taken, at most 2 are read.
    ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, count - got.size()));
    if (n > 0) {
      got.append(buffer, static_cast<size_t>(n));
    } else if (n == 0 || errno != EAGAIN) {
      break;  // the far end closed
    }
  }
  return got;
}

}  // namespace platform::net::testing
