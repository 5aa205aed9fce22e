#include "orvomaster/foundation/ping_ipv4.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace orvo {
namespace {

TEST(PingIPv4Test, ResolveTakesDottedAddressesAsTheyAre) {
  PingIPv4 ping;
  std::string ip = "alt";
  EXPECT_EQ(ping.Resolve(" 10.0.0.1 ", ip), 0);
  EXPECT_EQ(ip, "10.0.0.1");
  EXPECT_EQ(ping.Resolve("localhost", ip), 0);
  EXPECT_EQ(ip, "127.0.0.1");
  ip = "alt";
  EXPECT_NE(ping.Resolve("kein-rechner.invalid", ip), 0);
  EXPECT_EQ(ip, "alt");
}

TEST(PingIPv4Test, AnInvalidAddressIsReason1) {
  PingIPv4 ping;
  EXPECT_FALSE(ping.Ping("300.1.2.3", 100, "abc"));
  EXPECT_EQ(ping.Reason, 1);
  EXPECT_EQ(ping.Status, 0);
}

// The echo over loopback works where the system lets this user open ICMP datagram sockets;
// elsewhere the refusal is reason 2 with the system's error.
TEST(PingIPv4Test, EchoOverLoopback) {
  PingIPv4 ping;
  if (ping.Ping("127.0.0.1", 1000, "OrvoMaster")) {
    EXPECT_GE(ping.RoundTripTime, 0);
    EXPECT_EQ(ping.Status, 0);
  } else {
    EXPECT_EQ(ping.Reason, 2);
    EXPECT_TRUE(ping.Status == EACCES || ping.Status == EPERM) << ping.Status;
  }
}

}  // namespace
}  // namespace orvo
