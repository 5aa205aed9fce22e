/*
 * Drives Winsock against a LoopbackListener, playing the far end with raw descriptors through
 * WriteAll and ReadUpTo. WaitForState reads State in a loop with short WaitForData steps, as the
 * program's wait loops do, so each test sees the states only through polling.
 */
#include "platform/net/winsock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "platform/net/testing/descriptor_io.h"
#include "platform/net/testing/loopback_listener.h"
#include "platform/vb/error_testing.h"

namespace platform::net {
namespace {

using testing::LoopbackListener;
using testing::ReadUpTo;
using testing::WriteAll;
using vb::ErrorOf;

// Reads State as the program's wait loops do, until it is `wanted` or `limit` passed.
int16_t WaitForState(Winsock& sock, int16_t wanted,
                     std::chrono::seconds limit = std::chrono::seconds(5)) {
  auto end = std::chrono::steady_clock::now() + limit;
  // Each State call polls; the 5 ms step keeps the loop from spinning while it waits.
  while (sock.State() != wanted && std::chrono::steady_clock::now() < end) {
    sock.WaitForData(5);
  }
  return sock.State();
}

TEST(Winsock, ConnectsExchangesBytesAndReportsEachArrival) {
  LoopbackListener listener;
  Winsock sock;
  int connects = 0;
  long last_total = 0;
  sock.OnConnect = [&] { ++connects; };
  sock.OnDataArrival = [&](long total) { last_total = total; };
  sock.Connect("127.0.0.1", listener.port());
  // Accept runs before the control is polled again; the control notices the finished connect only
  // in a later State call.
  int server = listener.Accept(5000);
  ASSERT_GE(server, 0);
  ASSERT_EQ(WaitForState(sock, Winsock::sckConnected), Winsock::sckConnected);
  EXPECT_EQ(connects, 1);
  EXPECT_EQ(sock.RemoteHost(), "127.0.0.1");
  EXPECT_EQ(sock.RemotePort(), listener.port());

  // The bytes sent must arrive at the server exactly as given.
  std::string request = "y0005001208000480000000010x      \xe4";
  sock.SendData(request);
  EXPECT_EQ(ReadUpTo(server, request.size(), 2000), request);

  // Two writes may arrive as two reads. OnDataArrival reports the running total, so after 6 and 10
  // bytes its last value is 16.
  WriteAll(server, "y0123;");
  WriteAll(server, "45;67;077x");
  auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (sock.BytesReceived() < 16 && std::chrono::steady_clock::now() < end) {
    sock.WaitForData(10);
  }
  EXPECT_EQ(last_total, 16);
  std::string data;
  sock.GetData(data);
  EXPECT_EQ(data, "y0123;45;67;077x");
  // GetData took everything, so nothing remains, and a second GetData yields an empty string.
  EXPECT_EQ(sock.BytesReceived(), 0);
  sock.GetData(data);
  EXPECT_EQ(data, "");
  ::close(server);
}

TEST(Winsock, APeerThatClosesLeavesState8AndItsLastBytesReadable) {
  LoopbackListener listener;
  Winsock sock;
  bool closed = false;
  sock.OnClose = [&] { closed = true; };
  sock.Connect("127.0.0.1", listener.port());
  int server = listener.Accept(5000);
  ASSERT_EQ(WaitForState(sock, Winsock::sckConnected), Winsock::sckConnected);
  // The bytes and the close can come in one read pass. The data stays readable in state 8, and a
  // send there raises 40006.
  WriteAll(server, "bye");
  ::close(server);
  EXPECT_EQ(WaitForState(sock, Winsock::sckClosing), Winsock::sckClosing);
  EXPECT_TRUE(closed);
  std::string data;
  sock.GetData(data);
  EXPECT_EQ(data, "bye");
  EXPECT_EQ(ErrorOf([&] { sock.SendData("x"); }), kSckBadState);
  sock.Close();
  EXPECT_EQ(sock.State(), Winsock::sckClosed);
}

TEST(Winsock, FailedConnectsEndInState9WithTheirErrorNumber) {
  int free_port = 0;
  {
    // Closing the probe at the end of this block leaves its port with no listener, so a connect to
    // it is refused.
    LoopbackListener probe;  // a port that nobody listens on once the probe is gone
    free_port = probe.port();
  }
  struct Case {
    const char* host;
    int32_t number;
  };
  for (const Case& c :
       {Case{"127.0.0.1", kSckConnectionRefused}, Case{"no-such-host.invalid", kSckHostNotFound}}) {
    Winsock sock;
    int32_t reported = 0;
    sock.OnError = [&](int32_t number, const std::string&) { reported = number; };
    sock.Connect(c.host, free_port);
    // A machine without a reachable name server answers a lookup only after its resolver's
    // own time-outs.
    EXPECT_EQ(WaitForState(sock, Winsock::sckError, std::chrono::seconds(60)), Winsock::sckError)
        << c.host;
    EXPECT_EQ(reported, c.number) << c.host;
    EXPECT_EQ(sock.LastErrorNumber(), c.number) << c.host;
    EXPECT_FALSE(sock.LastErrorText().empty());
  }
}

TEST(Winsock, AHostNameIsResolvedAndEveryAddressTried) {
  LoopbackListener listener;  // 127.0.0.1 only: "localhost" may name ::1 first
  Winsock sock;
  sock.SetRemoteHost("localhost");
  sock.SetRemotePort(listener.port());
  // Connect without arguments uses the host and port set as properties; the lookup runs on the
  // helper thread.
  sock.Connect();
  EXPECT_EQ(WaitForState(sock, Winsock::sckConnected), Winsock::sckConnected);
}

TEST(Winsock, MembersRefusedInTheWrongStateAndAReconnectAfterClose) {
  LoopbackListener listener;
  Winsock sock;
  EXPECT_EQ(ErrorOf([&] { sock.SendData("x"); }), kSckBadState);
  sock.Close();  // closing a closed control does nothing
  EXPECT_EQ(sock.State(), Winsock::sckClosed);
  sock.Connect("127.0.0.1", listener.port());
  // A second connect while the first is under way raises 40020 and leaves the first one going.
  EXPECT_EQ(ErrorOf([&] { sock.Connect(); }), kSckInvalidOperation);
  int first = listener.Accept(5000);
  ASSERT_EQ(WaitForState(sock, Winsock::sckConnected), Winsock::sckConnected);
  sock.Close();
  EXPECT_EQ(ReadUpTo(first, 1, 2000), "");  // the server sees the close
  sock.Connect("127.0.0.1", listener.port());
  int second = listener.Accept(5000);
  ASSERT_EQ(WaitForState(sock, Winsock::sckConnected), Winsock::sckConnected);
  sock.SendData("again");
  EXPECT_EQ(ReadUpTo(second, 5, 2000), "again");
  ::close(first);
  ::close(second);
}

TEST(Winsock, WaitForDataBlocksAtMostItsStep) {
  LoopbackListener listener;
  Winsock sock;
  sock.Connect("127.0.0.1", listener.port());
  int server = listener.Accept(5000);
  ASSERT_EQ(WaitForState(sock, Winsock::sckConnected), Winsock::sckConnected);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(sock.WaitForData(40));
  // The call waited about its full 40 ms step, with 5 ms of slack, because no data came.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(35));
  WriteAll(server, "y");
  // With a byte on the way, the long step ends as soon as the socket is readable, and the call
  // returns true.
  EXPECT_TRUE(sock.WaitForData(5000));
  ::close(server);
}

}  // namespace
}  // namespace platform::net
