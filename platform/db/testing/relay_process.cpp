/*
 * Forks a child that relays TCP traffic from a loopback port to a real server, so that a test can
 * freeze the server's answers. The constructor binds the listener to a port the kernel picks,
 * forks, and leaves the listener to the child, whose Relay loop never returns. After that the
 * parent only signals the child: SIGSTOP and SIGCONT pause and resume it, and the destructor kills
 * and reaps it.
 */
#include "platform/db/testing/relay_process.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace platform::db::testing {
namespace {

// At most 32 client connections are relayed at once; one more is accepted and closed straight
// away.
constexpr int kMaxPairs = 32;

// Writes all of `size` bytes; false when the peer is gone.
bool WriteAll(int fd, const char* data, ssize_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, static_cast<size_t>(size));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    size -= written;
  }
  return true;
}

// The child's loop: accepts clients, connects each to the target and copies bytes both
// ways. Only system calls and fixed arrays, as befits a child forked from a process that
// may hold locks.
[[noreturn]] void Relay(int listener, const sockaddr_in& target) {
  int client[kMaxPairs];
  int server[kMaxPairs];
  for (int i = 0; i < kMaxPairs; ++i) client[i] = server[i] = -1;
  // One buffer serves every pair, since each read is written out in full before the next read.
  static char buffer[65536];
  for (;;) {
    pollfd fds[1 + 2 * kMaxPairs];
    // pair_of maps a poll entry to its pair slot; entry 0 is the listener and has none.
    int pair_of[1 + 2 * kMaxPairs];
    nfds_t count = 0;
    fds[count++] = {listener, POLLIN, 0};
    for (int i = 0; i < kMaxPairs; ++i) {
      if (client[i] < 0) continue;
      pair_of[count] = i;
      fds[count++] = {client[i], POLLIN, 0};
      pair_of[count] = i;
      fds[count++] = {server[i], POLLIN, 0};
    }
    if (poll(fds, count, -1) < 0) {
      if (errno == EINTR) continue;
      _exit(1);
    }
    if (fds[0].revents & POLLIN) {
      const int accepted = accept(listener, nullptr, nullptr);
      // A new client takes the lowest free slot; with no free slot, or a failed accept, socket or
      // connect, whatever was opened is closed again.
      int slot = 0;
      while (slot < kMaxPairs && client[slot] >= 0) ++slot;
      const int upstream = socket(AF_INET, SOCK_STREAM, 0);
      if (accepted >= 0 && slot < kMaxPairs && upstream >= 0 &&
          connect(upstream, reinterpret_cast<const sockaddr*>(&target), sizeof target) == 0) {
        client[slot] = accepted;
        server[slot] = upstream;
      } else {
        if (accepted >= 0) close(accepted);
        if (upstream >= 0) close(upstream);
      }
    }
    for (nfds_t k = 1; k < count; ++k) {
      if (fds[k].revents == 0) continue;
      const int i = pair_of[k];
      if (client[i] < 0) continue;  // closed earlier in this round
      const int from = fds[k].fd;
      const int to = from == client[i] ? server[i] : client[i];
      const ssize_t got = read(from, buffer, sizeof buffer);
      if (got > 0 && WriteAll(to, buffer, got)) continue;
      if (got < 0 && errno == EINTR) continue;
      // Reaching here means end of stream, a read error or a failed write: both sockets of the
      // pair close and the slot is free for a new client.
      close(client[i]);
      close(server[i]);
      client[i] = server[i] = -1;
    }
  }
}

}  // namespace

RelayProcess::RelayProcess(const std::string& host, int port) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(static_cast<uint16_t>(port));
  if (inet_pton(AF_INET, host.c_str(), &target.sin_addr) != 1) {
    throw std::runtime_error("relay: no IPv4 address: " + host);
  }
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in own{};
  own.sin_family = AF_INET;
  // Port 0, left by the zeroed struct, lets the kernel choose a free port, which getsockname then
  // reads back.
  own.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof own;
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0 ||
      listen(listener, 16) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&own), &length) != 0) {
    if (listener >= 0) close(listener);
    throw std::runtime_error("relay: no loopback port");
  }
  port_ = ntohs(own.sin_port);
  const pid_t parent = getpid();
  pid_ = fork();
  if (pid_ == 0) {
    // The child is killed when the parent dies; if the parent died before prctl ran, getppid no
    // longer matches and the child leaves on its own.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(0);
    Relay(listener, target);
  }
  // Only the parent gets here: it closes its copy of the listener, which the child keeps, and on a
  // failed fork closes it before throwing.
  close(listener);
  if (pid_ < 0) throw std::runtime_error("relay: fork failed");
}

RelayProcess::~RelayProcess() {
  // SIGKILL also ends a stopped child, so no Thaw is needed first; waitpid then reaps it.
  kill(pid_, SIGKILL);
  int status = 0;
  while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
}

void RelayProcess::Freeze() {
  kill(pid_, SIGSTOP);
  // Returns once the child has stopped, so that nothing sent afterwards is relayed.
  int status = 0;
  while (waitpid(pid_, &status, WUNTRACED) < 0 && errno == EINTR) {
  }
}

void RelayProcess::Thaw() { kill(pid_, SIGCONT); }

}  // namespace platform::db::testing
