/*
 * Runs a TCP client as a state machine driven by Poll. Connect either copies numeric addresses and
 * starts a non-blocking connect at once, or hands the name to a detached thread that fills a
 * shared Resolution. Poll then collects the lookup, checks a pending connect and drains the socket
 * into received_, firing the events. State 9 is set only by Fail, and state 0 only by Close, which
 * Connect requires.
 */
#include "platform/net/winsock.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/vb/error.h"

namespace platform::net {
namespace {

// Gives the message for one of the control's error numbers; any other number gets the general
// network-error text.
std::string ErrorText(int32_t number) {
  switch (number) {
    case kSckHostNotFound:
      return "Host nicht gefunden";
    case kSckConnectionRefused:
      return "Verbindung abgelehnt";
    case kSckConnectionReset:
      return "Verbindung vom Partner zurückgesetzt";
    case kSckTimedOut:
      return "Zeitüberschreitung der Verbindung";
    case kSckNetworkUnreachable:
      return "Netzwerk nicht erreichbar";
    case kSckBadState:
      return "Falsches Protokoll oder falscher Verbindungszustand für die angeforderte "
             "Transaktion oder Anforderung";
    case kSckInvalidOperation:
      return "Ungültige Operation im aktuellen Zustand";
    default:
      return "Netzwerkfehler";
  }
}

// Maps an errno to a control error number. EPIPE counts as a reset, and any errno not listed also
// becomes 10054.
int32_t NumberFor(int sys_error) {
  switch (sys_error) {
    case ECONNREFUSED:
      return kSckConnectionRefused;
    case ECONNRESET:
    case EPIPE:
      return kSckConnectionReset;
    case ETIMEDOUT:
      return kSckTimedOut;
    case ENETUNREACH:
    case EHOSTUNREACH:
      return kSckNetworkUnreachable;
    default:
      return kSckConnectionReset;
  }
}

}  // namespace

// A host-name lookup on a helper thread. The control drops its share when it closes; the
// thread finishes on its own and the last owner frees the result.
struct Winsock::Resolution {
  std::mutex mutex;
  bool done = false;
  bool found = false;
  std::vector<sockaddr_storage> addresses;
};

Winsock::Winsock() = default;

Winsock::~Winsock() { CloseSocket(); }

void Winsock::Connect(std::string_view host, long port) {
  remote_host_ = host;
  remote_port_ = port;
  Connect();
}

void Winsock::Connect() {
  // Any state other than 0, including 8 and 9, must be ended with Close before a new connect.
  if (state_ != sckClosed) vb::Raise(kSckInvalidOperation, ErrorText(kSckInvalidOperation));
  received_.clear();
  last_error_ = 0;
  last_error_text_.clear();
  // An address in numbers needs no lookup: the connect starts at once.
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* numeric = nullptr;
  std::string service_text = std::to_string(remote_port_);
  if (::getaddrinfo(remote_host_.c_str(), service_text.c_str(), &hints, &numeric) == 0) {
    addresses_.clear();
    for (addrinfo* a = numeric; a != nullptr; a = a->ai_next) {
      sockaddr_storage s{};
      std::memcpy(&s, a->ai_addr, a->ai_addrlen);
      addresses_.push_back(s);
    }
    ::freeaddrinfo(numeric);
    // With numeric addresses the connect starts inside this call, so a failed connect can fire
    // OnError before Connect returns.
    StartConnect();
    return;
  }
  auto resolution = std::make_shared<Resolution>();
  resolution_ = resolution;
  state_ = sckResolvingHost;
  std::string host = remote_host_;
  std::string service = std::to_string(remote_port_);
  // The thread holds its own copies of host and service and a share of the Resolution, so its
  // writes stay valid after Close drops the control's share.
  std::thread([resolution, host, service] {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    int rc = ::getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
    std::lock_guard<std::mutex> lock(resolution->mutex);
    if (rc == 0) {
      for (addrinfo* a = list; a != nullptr; a = a->ai_next) {
        sockaddr_storage s{};
        std::memcpy(&s, a->ai_addr, a->ai_addrlen);
        resolution->addresses.push_back(s);
      }
      ::freeaddrinfo(list);
    }
    // A lookup that succeeds but yields no addresses counts as not found.
    resolution->found = rc == 0 && !resolution->addresses.empty();
    resolution->done = true;
  }).detach();
  Poll();
}

void Winsock::StartConnect() {
  next_address_ = 0;
  state_ = sckConnecting;
  ConnectNextAddress();
}

void Winsock::ConnectNextAddress() {
  // An empty address list ends in 10061 through this starting value.
  int last_error = ECONNREFUSED;
  while (next_address_ < addresses_.size()) {
    const sockaddr_storage& address = addresses_[next_address_++];
    socklen_t length = address.ss_family == AF_INET6 ? sizeof(sockaddr_in6) : sizeof(sockaddr_in);
    fd_ = ::socket(address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) {
      last_error = errno;
      continue;
    }
    int one = 1;
    ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    if (::connect(fd_, reinterpret_cast<const sockaddr*>(&address), length) == 0 ||
        errno == EINPROGRESS) {
      return;  // CheckConnecting finishes it
    }
    last_error = errno;
    ::close(fd_);
    fd_ = -1;
  }
  Fail(NumberFor(last_error), last_error);
}

void Winsock::CheckConnecting() {
  pollfd p{fd_, POLLOUT, 0};
  // A zero time-out makes this a check: not yet writable means the connect is still pending.
  if (::poll(&p, 1, 0) <= 0) return;
  int error = 0;
  socklen_t length = sizeof error;
  ::getsockopt(fd_, SOL_SOCKET, SO_ERROR, &error, &length);
  if (error != 0) {
    ::close(fd_);
    fd_ = -1;
    if (next_address_ < addresses_.size()) {
      ConnectNextAddress();
    } else {
      Fail(NumberFor(error), error);
    }
    return;
  }
  state_ = sckConnected;
  if (OnConnect) OnConnect();
}

void Winsock::ReadAvailable() {
  // OnDataArrival reports the running total not yet taken, not the size of one read: 6 and then 10
  // bytes before a GetData give 16.
  size_t before = received_.size();
  bool closed = false;
  char buffer[8192];
  while (true) {
    ssize_t n = ::recv(fd_, buffer, sizeof buffer, 0);
    if (n > 0) {
      received_.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n == 0) {
      closed = true;
    } else if (errno == EINTR) {
      continue;
    } else if (errno != EAGAIN && errno != EWOULDBLOCK) {
      int error = errno;
      // Bytes read before the error are announced first, so OnDataArrival comes before OnError.
      if (received_.size() > before && OnDataArrival) {
        OnDataArrival(static_cast<long>(received_.size()));
      }
      Fail(NumberFor(error), error);
      return;
    }
    break;
  }
  if (received_.size() > before && OnDataArrival) {
    OnDataArrival(static_cast<long>(received_.size()));
  }
  if (closed && state_ == sckConnected) {
    state_ = sckClosing;
    if (OnClose) OnClose();
  }
}

void Winsock::Fail(int32_t number, int sys_error) {
  state_ = sckError;
  last_error_ = number;
  last_error_text_ = ErrorText(number);
  // The text is the number's message with the system's text in parentheses; a host not found
  // passes 0 and gets no suffix.
  if (sys_error != 0) last_error_text_ += std::string(" (") + std::strerror(sys_error) + ")";
  if (OnError) OnError(last_error_, last_error_text_);
}

void Winsock::Poll() {
  if (state_ == sckResolvingHost) {
    bool done = false;
    bool found = false;
    {
      std::lock_guard<std::mutex> lock(resolution_->mutex);
      done = resolution_->done;
      found = resolution_->found;
      // The addresses are moved out under the lock, and the thread writes nothing more once done
      // is set.
      if (done) addresses_ = std::move(resolution_->addresses);
    }
    if (!done) return;
    resolution_.reset();
    if (!found) {
      Fail(kSckHostNotFound, 0);
      return;
    }
    // No return after StartConnect: the checks below run in the same call, so a connect that has
    // already finished is seen at once.
    StartConnect();
  }
  if (state_ == sckConnecting && fd_ >= 0) CheckConnecting();
  if (state_ == sckConnected && fd_ >= 0) ReadAvailable();
}

int16_t Winsock::State() {
  Poll();
  return state_;
}

void Winsock::SendData(std::string_view data) {
  Poll();
  if (state_ != sckConnected) vb::Raise(kSckBadState, ErrorText(kSckBadState));
  while (!data.empty()) {
    ssize_t n = ::send(fd_, data.data(), data.size(), MSG_NOSIGNAL);
    if (n > 0) {
      data.remove_prefix(static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // A full send queue is waited on for at most one second per round; the loop ends only when
      // all bytes are sent or an error fails the control.
      pollfd p{fd_, POLLOUT, 0};
      ::poll(&p, 1, 1000);
      continue;
    }
    int error = errno;
    Fail(NumberFor(error), error);
    // Fail fires OnError first; then the same number and text are raised to the caller.
    vb::Raise(last_error_, last_error_text_);
  }
}

void Winsock::GetData(std::string& data) {
  Poll();
  // Clearing and swapping hands over the whole buffer and leaves received_ empty, so BytesReceived
  // is 0 afterwards.
  data.clear();
  data.swap(received_);
}

long Winsock::BytesReceived() {
  Poll();
  return static_cast<long>(received_.size());
}

// Keeps state_ and received_. The destructor uses only this; Close adds the reset to state 0.
void Winsock::CloseSocket() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  resolution_.reset();
  addresses_.clear();
}

void Winsock::Close() {
  CloseSocket();
  received_.clear();
  state_ = sckClosed;
}

bool Winsock::WaitForData(int32_t milliseconds) {
  Poll();
  if (!received_.empty()) return true;
  if (fd_ >= 0 && (state_ == sckConnected || state_ == sckConnecting)) {
    // Waits for readable data when connected, or for the connect to finish when connecting. A
    // negative time-out becomes a plain check.
    pollfd p{fd_, static_cast<short>(state_ == sckConnected ? POLLIN : POLLOUT), 0};
    ::poll(&p, 1, milliseconds < 0 ? 0 : milliseconds);
  } else if (milliseconds > 0) {
    // Without a socket to wait on, for example during a lookup, the wait is a plain sleep.
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
  }
  Poll();
  return !received_.empty();
}

}  // namespace platform::net
