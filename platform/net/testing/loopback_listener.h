#pragma once

#include <string>

namespace platform::net::testing {

// A listening TCP socket on 127.0.0.1 for tests and simulated devices. Port 0 takes a free
// port; port() tells which.
class LoopbackListener {
 public:
  explicit LoopbackListener(int port = 0);
  ~LoopbackListener();
  LoopbackListener(const LoopbackListener&) = delete;
  LoopbackListener& operator=(const LoopbackListener&) = delete;

  int port() const { return port_; }
  int fd() const { return fd_; }
  // The next connection (non-blocking), or -1 when none came within `milliseconds`.
  int Accept(int milliseconds);

 private:
  int fd_ = -1;
  int port_ = 0;
};

}  // namespace platform::net::testing
