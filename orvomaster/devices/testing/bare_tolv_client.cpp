/*
 * Measures the lowest time a Tolv read over TCP can take, using a plain loopback socket. For each
 * request, BareTolvReads sends it, waits 15 ms and then polls in 3 ms steps until AnswerComplete
 * sees the end mark. A failed send, a closed peer or an answer slower than 2 s stops the run with
 * false. One connection carries every request in turn.
 */
#include "orvomaster/devices/testing/bare_tolv_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

namespace orvo::testing {

namespace {

// True once `gathered` holds an "x" at or after its first "y" (the answer's end mark).
bool AnswerComplete(const std::string& gathered) {
  // Example: in "zzyabx" the "x" at or after the "y" completes the answer. If there is no "y" at
  // all, any "x" counts.
  const size_t start = gathered.find('y');
  return gathered.find('x', start == std::string::npos ? 0 : start) != std::string::npos;
}

}  // namespace

bool BareTolvReads(int port, int count, const std::function<std::string(int)>& request) {
  using Clock = std::chrono::steady_clock;
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) return false;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  char buffer[4096];
  for (int i = 0; ok && i < count; ++i) {
    const std::string text = request(i);
    if (::send(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size())) {
      ok = false;
      break;
    }
    // The same 15 ms pause the link makes after a send.
    std::this_thread::sleep_for(std::chrono::milliseconds(15));
    std::string gathered;
    const auto end = Clock::now() + std::chrono::seconds(2);
    while (ok && !AnswerComplete(gathered)) {
      if (Clock::now() > end) {
        ok = false;
        break;
      }
      pollfd wait{fd, POLLIN, 0};
      // A 3 ms poll, the length of one of the link's passes.
      if (::poll(&wait, 1, 3) > 0) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // 0 means the peer closed the connection, and a negative value is an error; both end the
        // run.
        if (n <= 0) {
          ok = false;
          break;
        }
        gathered.append(buffer, static_cast<size_t>(n));
      }
    }
  }
  ::close(fd);
  return ok;
}

}  // namespace orvo::testing
