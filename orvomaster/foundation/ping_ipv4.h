#pragma once

#include <cstdint>
#include <string>

// An ICMP echo ("ping") to an IPv4 address and a host-name lookup, over the unprivileged ICMP
// datagram socket (the system must allow the user's group in net.ipv4.ping_group_range).
namespace orvo {

// Keeps the outcome of its last Ping in its three public fields.
class PingIPv4 {
 public:
  // Why the last Ping failed: 1 address invalid, 2 no ICMP socket, 3 no echo reply, 4 the
  // socket could not be closed.
  int32_t Reason = 0;
  // The system error number of the last failure; 0 after a Ping that got its reply.
  int32_t Status = 0;
  // The time from request to reply of the last echo, in milliseconds.
  int32_t RoundTripTime = 0;

  // Sends one echo request with `Data` as payload to the dotted address `IP` and waits at
  // most `TimeoutMS` milliseconds for the reply. True when it came.
  bool Ping(const std::string& IP, int32_t TimeoutMS, const std::string& Data);

  // The dotted IPv4 address of a host name, written to `IP`; a dotted address is returned as
  // it is without a lookup. 0 when done, else the resolver's error code.
  int32_t Resolve(const std::string& NameOrIP, std::string& IP);
};

}  // namespace orvo
