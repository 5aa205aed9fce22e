#pragma once

#include <sys/socket.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform::net {

// The Winsock error numbers that the TCP control raises as platform::vb::VbError or reports
// through its Error event.
enum WinsockError : int32_t {
  kSckHostNotFound = 11001,
  kSckConnectionRefused = 10061,
  kSckConnectionReset = 10054,
  kSckTimedOut = 10060,
  kSckNetworkUnreachable = 10051,
  kSckBadState = 40006,          // send or receive without a connection
  kSckInvalidOperation = 40020,  // connect while not closed
};

// The TCP client control of the program (Winsock), on POSIX sockets, with the members, state
// numbers and events the links use. The control has no thread of its own: every look at it
// (State, BytesReceived, GetData, Poll) first takes what the socket has for it, advances the
// connect and fires the events, so the program's wait loops that read State between DoEvents
// calls work unchanged. A host name is resolved on a helper thread, so a connect never blocks
// the event thread; the caller's connect time-out bounds the wait as it always did.
//
// Texts are bytes as they pass the wire (Windows-1252 in this system), never converted.
class Winsock {
 public:
  // The control's State values.
  enum StateValue : int16_t {
    sckClosed = 0,
    sckOpen = 1,
    sckListening = 2,
    sckConnectionPending = 3,
    sckResolvingHost = 4,
    sckHostResolved = 5,
    sckConnecting = 6,
    sckConnected = 7,
    sckClosing = 8,  // the peer closed its side
    sckError = 9,
  };

  Winsock();
  ~Winsock();
  Winsock(const Winsock&) = delete;
  Winsock& operator=(const Winsock&) = delete;

  void SetRemoteHost(std::string_view host) { remote_host_ = host; }
  const std::string& RemoteHost() const { return remote_host_; }
  void SetRemotePort(long port) { remote_port_ = port; }
  long RemotePort() const { return remote_port_; }

  // Starts a connect to RemoteHost:RemotePort (or the given ones, which are kept in those
  // properties). Raises 40020 unless the control is closed. Failures come later, as State 9
  // and an Error event.
  void Connect();
  void Connect(std::string_view host, long port);

  // The State value after taking what the socket has.
  int16_t State();
  // Sends all of `data`; raises 40006 when not connected and the socket's error when it fails.
  void SendData(std::string_view data);
  // Takes everything received so far into `data` (empty when nothing waits).
  void GetData(std::string& data);
  // Bytes received and not yet taken.
  long BytesReceived();
  // Closes the socket; State becomes 0. Closing a closed control does nothing.
  void Close();

  // Takes what the socket has and fires events; never blocks.
  void Poll();
  // Blocks until data waits, the state changes or `milliseconds` passed; true when data waits.
  bool WaitForData(int32_t milliseconds);

  // The last error reported (number and text), kept for the caller's message.
  int32_t LastErrorNumber() const { return last_error_; }
  const std::string& LastErrorText() const { return last_error_text_; }

  // Events, fired from inside Poll (and the members that poll).
  std::function<void()> OnConnect;
  std::function<void(long bytes_total)> OnDataArrival;
  std::function<void()> OnClose;
  std::function<void(int32_t number, const std::string& description)> OnError;

 private:
  struct Resolution;

  void StartConnect();
  void ConnectNextAddress();
  void CheckConnecting();
  void ReadAvailable();
  void Fail(int32_t number, int sys_error);
  void CloseSocket();

  std::string remote_host_;
  long remote_port_ = 0;
  int16_t state_ = sckClosed;
  int fd_ = -1;
  std::shared_ptr<Resolution> resolution_;
  std::vector<sockaddr_storage> addresses_;
  size_t next_address_ = 0;
  std::string received_;
  int32_t last_error_ = 0;
  std::string last_error_text_;
};

}  // namespace platform::net
