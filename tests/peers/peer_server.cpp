#include "tests/peers/peer_server.h"

#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>

#include "platform/net/testing/descriptor_io.h"
#include "platform/net/testing/loopback_listener.h"
#include "platform/serial/testing/pty_pair.h"

namespace peers {

using std::chrono::microseconds;
using std::chrono::milliseconds;

// One line to a device: a pseudo-terminal master or an accepted TCP connection, with the
// answers queued for it.
struct PeerServer::Line : Sink {
  struct Pending {
    PeerClock::time_point due;
    std::string bytes;
    bool drop = false;
  };

  std::shared_ptr<PeerDevice> device;
  std::unique_ptr<platform::serial::testing::PtyPair> pty;  // null for a TCP connection
  int fd = -1;
  bool down = false;    // a pseudo-terminal whose slave is closed
  bool closed = false;  // a TCP connection that ended
  PeerClock::time_point now;
  std::deque<Pending> pending;
  bool trickling = false;
  PeerClock::time_point trickle_due;
  microseconds trickle_every{50000};
  PeerClock::time_point trickle_until = PeerClock::time_point::max();
  std::string trickle_bytes;

  void Send(milliseconds delay, std::string bytes) override {
    PeerClock::time_point due = now + delay;
    if (!pending.empty()) due = std::max(due, pending.back().due);
    pending.push_back({due, std::move(bytes), false});
  }
  void CancelPending() override {
    pending.clear();
    trickling = false;
  }
  void Trickle(milliseconds delay, milliseconds every, std::string bytes) override {
    Stream(delay, every, std::move(bytes), milliseconds(0));
  }
  void Stream(milliseconds delay, microseconds every, std::string bytes,
              milliseconds lasting) override {
    // A pace below a millisecond is kept on a busy machine only by a thread that gets a
    // processor at once: the server's thread asks for a real-time priority where the process
    // may have one (as root).
    if (every < milliseconds(1)) {
      sched_param priority{};
      priority.sched_priority = 1;
      pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    }
    trickling = true;
    trickle_due = now + delay;
    trickle_every = every;
    trickle_until = lasting.count() > 0 ? now + delay + lasting : PeerClock::time_point::max();
    trickle_bytes = std::move(bytes);
  }
  void Drop() override {
    PeerClock::time_point due = pending.empty() ? now : pending.back().due;
    pending.push_back({due, {}, true});
  }

  // Bytes for a far end that is gone are lost, as on a dead line.
  void Write(const std::string& bytes) { platform::net::testing::WriteAll(fd, bytes); }

  void Close() {
    if (pty == nullptr && fd >= 0) ::close(fd);
    closed = pty == nullptr;
    pending.clear();
    trickling = false;
    device->LineDropped();
  }

  // Writes what is due; the time until the next piece is due, capped at `cap`. A piece written
  // late moves the pieces after it by as much, so that a busy machine never closes the pauses
  // a device keeps between the parts of its answer.
  microseconds Flush(PeerClock::time_point at, microseconds cap) {
    while (!pending.empty() && pending.front().due <= at && !closed) {
      Pending piece = std::move(pending.front());
      pending.pop_front();
      for (Pending& later : pending) later.due += at - piece.due;
      if (piece.drop) {
        Close();
        return cap;
      }
      if (!down) Write(piece.bytes);
    }
    if (trickling && trickle_until <= at) trickling = false;
    if (trickling && trickle_due <= at) {
      if (!down) Write(trickle_bytes);
      trickle_due = at + trickle_every;
    }
    microseconds wait = cap;
    auto until = [&](PeerClock::time_point due) {
      auto left = std::chrono::duration_cast<microseconds>(due - at) + microseconds(1);
      wait = std::min(wait, std::max(left, microseconds(0)));
    };
    if (!pending.empty()) until(pending.front().due);
    if (trickling) until(trickle_due);
    return wait;
  }
};

struct PeerServer::Listener {
  std::shared_ptr<PeerDevice> device;
  std::unique_ptr<platform::net::testing::LoopbackListener> socket;
};

PeerServer::PeerServer() = default;

PeerServer::~PeerServer() { Stop(); }

std::string PeerServer::ServeOnPty(std::shared_ptr<PeerDevice> device) {
  auto line = std::make_unique<Line>();
  line->device = std::move(device);
  line->pty = std::make_unique<platform::serial::testing::PtyPair>();
  line->pty->CloseSlaveHold();
  line->fd = line->pty->master();
  std::string path = line->pty->slave_path();
  lines_.push_back(std::move(line));
  return path;
}

int PeerServer::ServeOnTcp(std::shared_ptr<PeerDevice> device, int port) {
  auto listener = std::make_unique<Listener>();
  listener->device = std::move(device);
  listener->socket = std::make_unique<platform::net::testing::LoopbackListener>(port);
  int bound = listener->socket->port();
  listeners_.push_back(std::move(listener));
  return bound;
}

void PeerServer::Start() {
  stop_ = false;
  thread_ = std::thread([this] { Run(); });
}

void PeerServer::Stop() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (auto& line : lines_) {
    if (line->pty == nullptr && !line->closed && line->fd >= 0) ::close(line->fd);
  }
}

void PeerServer::Run() {
  constexpr microseconds kCap{20000};
  std::vector<pollfd> fds;
  while (!stop_) {
    PeerClock::time_point now = PeerClock::now();
    microseconds wait = kCap;
    for (auto& line : lines_) {
      if (!line->closed) wait = std::min(wait, line->Flush(now, kCap));
    }
    fds.clear();
    for (auto& listener : listeners_) fds.push_back({listener->socket->fd(), POLLIN, 0});
    for (auto& line : lines_) {
      fds.push_back({line->closed || line->down ? -1 : line->fd, POLLIN, 0});
    }
    const timespec timeout{0, static_cast<long>(wait.count()) * 1000};
    ::ppoll(fds.data(), fds.size(), &timeout, nullptr);
    now = PeerClock::now();

    for (size_t i = 0; i < listeners_.size(); ++i) {
      if ((fds[i].revents & POLLIN) == 0) continue;
      int client = listeners_[i]->socket->Accept(0);
      if (client < 0) continue;
      auto line = std::make_unique<Line>();
      line->device = listeners_[i]->device;
      line->fd = client;
      lines_.push_back(std::move(line));
    }
    size_t polled_lines = fds.size() - listeners_.size();
    for (size_t i = 0; i < polled_lines; ++i) {
      Line& line = *lines_[i];
      short events = fds[listeners_.size() + i].revents;
      if (line.closed) continue;
      if (line.down) {
        // A pseudo-terminal without its slave reports a hang-up at once; it is up again
        // when the slave is open.
        pollfd probe{line.fd, POLLIN, 0};
        ::poll(&probe, 1, 0);
        if (probe.revents & POLLHUP) continue;
        line.down = false;
        events = probe.revents;
      }
      if (events & POLLIN) {
        char buffer[4096];
        ssize_t n = ::read(line.fd, buffer, sizeof buffer);
        if (n > 0) {
          line.down = false;
          line.now = now;
          line.trickling = false;
          line.device->Receive(std::string_view(buffer, static_cast<size_t>(n)), now, line);
          continue;
        }
        if (n < 0 && errno == EAGAIN) continue;
      }
      if (events & (POLLHUP | POLLERR | POLLIN)) {
        if (line.pty == nullptr) {
          line.Close();
        } else if (!line.down) {
          line.down = true;
          line.Close();
        }
      }
    }
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(),
                                [](const std::unique_ptr<Line>& l) { return l->closed; }),
                 lines_.end());
  }
}

}  // namespace peers
