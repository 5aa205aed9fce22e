#pragma once

#include <sys/types.h>

#include <string>

namespace platform::db::testing {

// A server that can be made to stop answering, for time-out tests: a child process that
// relays TCP connections from a loopback port of its own to a real server. Freeze stops
// the child with SIGSTOP; the kernel then still accepts connections and takes what is
// sent, but no answer comes back, as from a server process that hangs. Thaw lets it go on.
// The child is killed when the object goes, and also when the test process dies.
class RelayProcess {
 public:
  // Relays to `host` (a numeric IPv4 address) and `port`.
  RelayProcess(const std::string& host, int port);
  ~RelayProcess();
  RelayProcess(const RelayProcess&) = delete;
  RelayProcess& operator=(const RelayProcess&) = delete;

  // The loopback port that clients connect to.
  int port() const { return port_; }

  void Freeze();
  void Thaw();

 private:
  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace platform::db::testing
