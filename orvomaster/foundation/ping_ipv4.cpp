/*
 * Sends one ICMP echo request to an IPv4 address and waits for its reply, and turns host names
 * into dotted IPv4 text. Ping parses the address, opens an unprivileged ICMP datagram socket and
 * sends an 8-byte header with sequence 1 followed by the caller's payload. It then hands the
 * socket to AwaitReply, which polls until a reply arrives or the deadline passes. The outcome goes
 * into the object's Reason and Status fields, and RoundTripTime is measured from just before the
 * send. Resolve does not use these fields.
 */
#include "orvomaster/foundation/ping_ipv4.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <vector>

#include "platform/vb/strings.h"

namespace orvo {
namespace {

using Clock = std::chrono::steady_clock;

// ICMP type bytes. The header is type, code, checksum, identifier and sequence, 8 bytes in all.
constexpr uint8_t kEchoRequest = 8;
constexpr uint8_t kEchoReply = 0;
constexpr size_t kIcmpHeaderSize = 8;

// Waits for an echo reply until `deadline`; the kernel hands this socket only the replies
// to its own identifier. 0 when one came, else the system error (ETIMEDOUT when none did).
int AwaitReply(int fd, Clock::time_point deadline, size_t payload_size) {
  // The header plus the expected payload plus 64 spare bytes. recv on a datagram socket cuts a
  // longer datagram, which still counts when its first byte is the reply type.
  std::vector<unsigned char> reply(kIcmpHeaderSize + payload_size + 64);
  for (;;) {
    // The time left is recomputed on every pass, so an interrupted poll or a packet that is not a
    // reply shortens the remaining wait instead of restarting it.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) return ETIMEDOUT;
    pollfd pfd{fd, POLLIN, 0};
    const int ready = ::poll(&pfd, 1, static_cast<int>(left));
    // EINTR is not a failure. Like a poll timeout (ready 0), it loops back, and the next pass
    // returns ETIMEDOUT once the deadline has passed.
    if (ready < 0 && errno != EINTR) return errno;
    if (ready <= 0) continue;
    const ssize_t n = ::recv(fd, reply.data(), reply.size(), 0);
    if (n < 0) return errno;
    // Any other ICMP type, or a packet shorter than a header, is dropped and the wait goes on.
    if (static_cast<size_t>(n) >= kIcmpHeaderSize && reply[0] == kEchoReply) return 0;
  }
}

}  // namespace

bool PingIPv4::Ping(const std::string& IP, int32_t TimeoutMS, const std::string& Data) {
  // Cleared first so that a Reason 1 failure reports Status 0, as no system call failed.
  Status = 0;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_aton(IP.c_str(), &address.sin_addr) == 0) {
    Reason = 1;
    return false;
  }
  // SOCK_DGRAM with IPPROTO_ICMP is the ping socket, which needs no raw-socket privilege. It fails
  // with EACCES or EPERM when the user's group is outside the allowed range.
  const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
  if (fd < 0) {
    Reason = 2;
    Status = errno;
    return false;
  }

  // Identifier and checksum are filled in by the kernel for this kind of socket.
  std::vector<unsigned char> request(kIcmpHeaderSize + Data.size(), 0);
  request[0] = kEchoRequest;
  // Bytes 6 and 7 hold the sequence number in network byte order, so setting only byte 7 gives
  // sequence 1.
  request[7] = 1;  // sequence number 1
  std::memcpy(request.data() + kIcmpHeaderSize, Data.data(), Data.size());

  bool replied = false;
  // Taken before sendto, so the round trip includes the send. The deadline passed to AwaitReply is
  // TimeoutMS after this same instant.
  const Clock::time_point sent = Clock::now();
  int error = 0;
  if (::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&address),
               sizeof address) < 0) {
    error = errno;
  } else {
    // The payload size only sizes the receive buffer. The reply's payload is not compared with
    // Data.
    error = AwaitReply(fd, sent + std::chrono::milliseconds(TimeoutMS), Data.size());
  }
  if (error == 0) {
    RoundTripTime = static_cast<int32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - sent).count());
    replied = true;
  } else {
    Reason = 3;
    Status = error;
  }
  // A failed close overrides the earlier outcome: even after a reply, Ping returns false with
  // Reason 4.
  if (::close(fd) != 0) {
    Reason = 4;
    Status = errno;
    return false;
  }
  return replied;
}

int32_t PingIPv4::Resolve(const std::string& NameOrIP, std::string& IP) {
  const std::string name = platform::vb::Trim(NameOrIP);
  in_addr dotted{};
  // inet_pton accepts only the full four-part dotted form, which then needs no lookup.
  if (::inet_pton(AF_INET, name.c_str(), &dotted) == 1) {
    IP = name;
    return 0;
  }
  addrinfo hints{};
  hints.ai_family = AF_INET;
  addrinfo* found = nullptr;
  const int error = ::getaddrinfo(name.c_str(), nullptr, &hints, &found);
  // The resolver's own nonzero code is returned, and IP keeps its previous value.
  if (error != 0) return error;
  char text[INET_ADDRSTRLEN] = {};
  // Only the first IPv4 result is used. ai_family AF_INET ensures it holds a sockaddr_in.
  const auto* first = reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  const bool written = ::inet_ntop(AF_INET, &first->sin_addr, text, sizeof text) != nullptr;
  ::freeaddrinfo(found);
  // 1 when the address cannot be turned into text. IP is left as it was.
  if (!written) return 1;
  IP = text;
  return 0;
}

}  // namespace orvo
