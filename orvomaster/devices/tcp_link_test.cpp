/*
 * Tests TCPConnect and TCPClose in four situations: a V2Station served on loopback, a loopback
 * port where nothing listens, a host under ".invalid" that cannot resolve, and a connect that is
 * already running. The fault test points DBPath at a temporary directory and reads every file
 * under it, to find the line TCPConnect logged. The fixture starts the server in SetUp and stops
 * it and resets the globals in TearDown. The two plain tests build their own socket.
 */
#include "orvomaster/devices/tcp_link.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/foundation/state.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using platform::net::Winsock;
using platform::vb::Variant;

class TcpLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    port_ = server_.ServeOnTcp(std::make_shared<peers::V2Station>(peers::V2StationConfig{}));
    server_.Start();
  }
  void TearDown() override {
    server_.Stop();
    ResetDevicesState();
    ResetFoundationState();
  }

  peers::PeerServer server_;
  int port_ = 0;
  Winsock socket_;
};

TEST_F(TcpLinkTest, ConnectsOnceAndKeepsTheConnection) {
  double timeout = 0;
  std::string state;
  // The leading blanks of the host are removed before the connect.
  EXPECT_EQ(TCPConnect(socket_, port_, "  127.0.0.1", timeout, state, 2), Variant(0));
  EXPECT_EQ(timeout, 2);
  EXPECT_EQ(state, "Connect");
  EXPECT_EQ(socket_.State(), Winsock::sckConnected);
  // A marker value, showing that a call on a connected socket writes no state.
  state = "Close";
  EXPECT_EQ(TCPConnect(socket_, port_, "127.0.0.1", timeout, state, 2), Variant(0));
  EXPECT_EQ(state, "Close");  // already connected: nothing was tried

  TCPClose(socket_);
  EXPECT_EQ(TCPCloseStatus, "Close");
  EXPECT_EQ(socket_.State(), Winsock::sckClosed);
  // Clearing the status first shows that closing a socket that is already closed writes nothing.
  TCPCloseStatus.clear();
  TCPClose(socket_);
  EXPECT_EQ(TCPCloseStatus, "");
}

TEST_F(TcpLinkTest, ARunningConnectIsNotStartedAgain) {
  double timeout = 1;
  std::string state = "Warte";
  // The "Warte" guard returns -1, and the socket is never opened.
  EXPECT_EQ(TCPConnect(socket_, port_, "127.0.0.1", timeout, state, 2), Variant(-1));
  EXPECT_EQ(socket_.State(), Winsock::sckClosed);
}

TEST(TCPConnect, TimesOutEachTryWhenNothingAccepts) {
  const int closed_port = testing::ClosedLoopbackPort();
  Winsock socket;
  double timeout = 0.3;
  std::string state;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(TCPConnect(socket, closed_port, "127.0.0.1", timeout, state, 2), Variant(-2));
  // Two tries of 0.3 s each take at least 600 ms.
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
  EXPECT_EQ(state, "TimeOut");
}

TEST(TCPConnect, AnUnknownHostIsAFaultThatLeavesNoWaitingState) {
  const auto dir =
      std::filesystem::temp_directory_path() / ("orvo_tcpconnect_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The log is written under DBPath, so the line lands in this directory.
  DBPath = dir.string() + "/";
  Winsock socket;
  double timeout = 5;
  std::string state;
  EXPECT_EQ(TCPConnect(socket, 4000, "no-such-host.invalid", timeout, state, 2), Variant("Error"));
  EXPECT_EQ(state, "Error");
  EXPECT_FALSE(LetzterFehler.empty());
  std::string log;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    std::ifstream file(entry.path());
    std::stringstream text;
    text << file.rdbuf();
    log += text.str();
  }
  EXPECT_NE(log.find("Fehler in TCPConnect : " + LetzterFehler), std::string::npos) << log;
  // A later connect with the same record is tried again.
  EXPECT_EQ(TCPConnect(socket, 4000, "no-such-host.invalid", timeout, state, 1), Variant("Error"));
  std::filesystem::remove_all(dir);
  ResetFoundationState();
}

}  // namespace
}  // namespace orvo
