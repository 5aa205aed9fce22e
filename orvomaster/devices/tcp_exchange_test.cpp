/*
 * Tests both exchanges against a V2Station peer served on loopback by a PeerServer. Each Fault
 * pushed onto the station's queue shapes one answer: pieces, junk first, bad checksum, silence,
 * trickle or an endless stream. ORVO_LINK_READ_LIMIT shortens the overall read limit where a test
 * needs it, and TearDown unsets it and resets the globals. One test uses a bare LoopbackListener
 * instead, with a thread that keeps writing, to drive the stale-input drain.
 */
#include "orvomaster/devices/tcp_exchange.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <stdlib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "orvomaster/devices/answer_gatherer.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/foundation/state.h"
#include "platform/net/testing/descriptor_io.h"
#include "platform/net/testing/loopback_listener.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using peers::Fault;
using peers::FaultKind;
using platform::net::Winsock;

// A Kesk module at address 0123 on loopback, connected; command 01 answers "45;67".
class TcpExchangeTest : public ::testing::Test {
 protected:
  // The station answers command 01 with the fields "45" and "67"; the full frame the tests expect
  // is "y0123;45;67;077x".
  void Serve(const std::string& address) {
    station_ = std::make_shared<peers::V2Station>(peers::V2StationConfig{.address = address});
    station_->SetAnswer("01", {"45", "67"});
    const int port = server_.ServeOnTcp(station_);
    server_.Start();
    ASSERT_TRUE(testing::ConnectOnLoopback(socket_, port));
  }
  void TearDown() override {
    socket_.Close();
    server_.Stop();
    unsetenv("ORVO_LINK_READ_LIMIT");
    ResetDevicesState();
    ResetFoundationState();
  }

  // One exchange of command 01 with the check on.
  int32_t Exchange(std::string start_mark = "y0123", double timeout = 1) {
    // The request carries address 0123 and command 01 between "y" and "x".
    std::string request = "y012301x";
    return TCPSendeUndEmpfange(socket_, request, start_mark, "x", timeout, answer_, false, true);
  }

  peers::PeerServer server_;
  std::shared_ptr<peers::V2Station> station_;
  Winsock socket_;
  std::string answer_;
};

TEST_F(TcpExchangeTest, TakesTheAnswerFromItsStartMark) {
  Serve("0123");
  struct Case {
    Fault fault;
    std::string start_mark;
  };
  Fault pieces = Fault::Of(FaultKind::kPieces);
  pieces.pause = 300ms;  // below the time-out, which restarts with every piece
  const Case cases[] = {
      {Fault::Of(FaultKind::kNone), "y0123"},
      {Fault::Of(FaultKind::kNone), "y"},
      {Fault::Of(FaultKind::kJunkFirst), "y0123"},
      {Fault::Of(FaultKind::kJunkFirst), "y"},
      {pieces, "y0123"},
  };
  // Every case pushes one fault and must yield the same frame, whether the gather starts from
  // "y0123" or from a bare "y".
  for (const Case& c : cases) {
    station_->faults().Push(c.fault);
    EXPECT_EQ(Exchange(c.start_mark, 0.5), 0) << c.start_mark;
    EXPECT_EQ(answer_, "y0123;45;67;077x");
  }
}

TEST_F(TcpExchangeTest, ABadCheckGivesTheWholeGatheredText) {
  Serve("0123");
  // The junk-first fault is used up by the first exchange, which still passes; the bad checksum
  // then hits the second exchange.
  station_->faults().Push(Fault::Of(FaultKind::kJunkFirst));
  station_->faults().Push(Fault::Of(FaultKind::kBadChecksum));
  EXPECT_EQ(Exchange(), 0);
  EXPECT_EQ(Exchange(), -2);
  // It differs from the good "077" frame, so the check fails and the answer is the gathered text.
  EXPECT_EQ(answer_, "y0123;45;67;078x");
  // Without the check flag the same answer is taken.
  station_->faults().Push(Fault::Of(FaultKind::kBadChecksum));
  std::string request = "y012301x";
  double timeout = 1;
  EXPECT_EQ(TCPSendeUndEmpfange(socket_, request, "y0123", "x", timeout, answer_, false, false), 0);
  EXPECT_EQ(answer_, "y0123;45;67;078x");
}

TEST_F(TcpExchangeTest, SilenceAndEndlessTrickleEndAsTimeOuts) {
  Serve("0123");
  station_->faults().Push(Fault::Of(FaultKind::kSilence));
  std::string request = "y012301x";
  double timeout = 0;
  EXPECT_EQ(TCPSendeUndEmpfange(socket_, request, "y0123", "x", timeout, answer_, false, true), -3);
  // A time-out of 0 comes back as 1.
  EXPECT_EQ(timeout, 1);
  EXPECT_EQ(LetzterFehler, "TimeOut nach 1 sec.");

  // A 1 s overall limit. A piece every 100 ms keeps restarting the 0.5 s silence clock, so only
  // the overall limit can end this read.
  setenv("ORVO_LINK_READ_LIMIT", "1", 1);
  Fault trickle = Fault::Of(FaultKind::kTrickle);
  trickle.pause = 100ms;
  station_->faults().Push(trickle);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange("y0123", 0.5), -3);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(TcpExchangeTest, AnAnswerPastTheCapEndsAsGarbageOnBothExchanges) {
  Serve("0123");
  // The stream would run for 20 s, far past the 5 s limit, so only the kMaxAnswerBytes cap can end
  // the read within 4 s.
  setenv("ORVO_LINK_READ_LIMIT", "5", 1);
  Fault stream = Fault::Of(FaultKind::kStream);
  stream.every = 1ms;
  stream.pause = 20s;
  stream.word = std::string(2048, '0');
  station_->faults().Push(stream);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange("y0123", 1), -2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
  EXPECT_EQ(answer_.size(), kMaxAnswerBytes);
  // The answer starts with the station's frame text and is followed by the stream's zeros, cut at
  // the cap.
  EXPECT_EQ(answer_.rfind("y0123;45;67;0770000", 0), 0u);

  station_->faults().Push(stream);
  start = std::chrono::steady_clock::now();
  answer_ = "before";
  // Even with 3 tries the Tolv exchange gives up on the first overflow with -2.
  EXPECT_EQ(TCPSendeUndEmpfangeTolv(socket_, "y012301x", 1, answer_, 3), -2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 4s);
}

TEST(TCPSendeUndEmpfange, StaleInputThatKeepsComingStopsTheSend) {
  platform::net::testing::LoopbackListener listener;
  Winsock socket;
  socket.Connect("127.0.0.1", listener.port());
  const int peer = listener.Accept(5000);
  ASSERT_GE(peer, 0);
  // The peer chatters a byte every fifth of a millisecond until the exchange is over, so that
  // each of the drain's takes, 5 ms apart, finds new text. On a busy machine an ordinary
  // thread can wait longer than that for a processor, so the chatter asks for a real-time
  // priority where the process may have one (as root, as the tests run in CI).
  std::atomic<bool> stop{false};
  // The thread writes a byte every 200 µs until the stop flag is set or a write fails.
  std::thread chatter([peer, &stop] {
    sched_param priority{};
    priority.sched_priority = 1;
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &priority);
    while (!stop && platform::net::testing::WriteAll(peer, "#")) {
      std::this_thread::sleep_for(200us);
    }
  });
  while (socket.State() != Winsock::sckConnected) socket.WaitForData(5);
  std::this_thread::sleep_for(20ms);
  std::string request = "y012301x";
  std::string answer;
  double timeout = 1;
  LetzterFehler = "vorher";
  // The drain refuses with -1 and does not touch LetzterFehler.
  EXPECT_EQ(TCPSendeUndEmpfange(socket, request, "y", "x", timeout, answer, false, true), -1);
  EXPECT_EQ(LetzterFehler, "vorher");
  stop = true;
  chatter.join();
  // Nothing reached the peer within the read, so the request was never sent.
  EXPECT_EQ(platform::net::testing::ReadUpTo(peer, 100, 50), "");  // nothing was sent
  socket.Close();
  ::close(peer);
  ResetFoundationState();
}

TEST_F(TcpExchangeTest, MandantFiveThreeHundredSwapsTheAddress) {
  // The station answers at 2354, and under Mandant "5300" a request for 5324 must reach it
  // rewritten.
  Serve("2354");
  station_->SetAnswer("01", {"1"});
  MandantNr = "5300";
  std::string request = "y532401x";
  double timeout = 1;
  EXPECT_EQ(TCPSendeUndEmpfange(socket_, request, "y", "x", timeout, answer_, false, true), 0);
  EXPECT_EQ(request, "y235401x");
  ASSERT_EQ(station_->RequestsHeard().size(), 1u);
  // The station heard exactly one request, and it was the rewritten one.
  EXPECT_EQ(station_->RequestsHeard()[0], "y235401x");
}

TEST_F(TcpExchangeTest, NotConnectedIsRefused) {
  Serve("0123");
  // A closed socket reports state 0, and both exchanges refuse with -1.
  socket_.Close();
  EXPECT_EQ(Exchange(), -1);
  EXPECT_EQ(LetzterFehler, "Keine IP Verbindung State = 0");
  EXPECT_EQ(TCPSendeUndEmpfangeTolv(socket_, "y1x", 1, answer_, 2), -1);
}

TEST_F(TcpExchangeTest, TolvExchangeTakesTheTextBetweenTheMarksAndRetries) {
  Serve("0123");
  EXPECT_EQ(TCPSendeUndEmpfangeTolv(socket_, "y012301x", 1, answer_, 1), 0);
  EXPECT_EQ(answer_, "0123;45;67;077");
  station_->faults().Push(Fault::Of(FaultKind::kSilence));
  // The silence fault uses up the first 0.3 s try, and the second try gets the answer.
  EXPECT_EQ(TCPSendeUndEmpfangeTolv(socket_, "y012301x", 0.3, answer_, 2), 0);
  EXPECT_EQ(answer_, "0123;45;67;077");
  station_->faults().Push(Fault::Of(FaultKind::kSilence));
  // With only one try, the same silence gives -3.
  EXPECT_EQ(TCPSendeUndEmpfangeTolv(socket_, "y012301x", 0.3, answer_, 1), -3);
}

}  // namespace
}  // namespace orvo
