/*
 * Runs the Tolv link against a simulated logger, on a pseudo-terminal for the serial links and on
 * a loopback TCP server. Each serial test opens the line for a firmware text, pushes faults onto
 * the logger that shape its coming answers, and sends the function-8 request through
 * AllgTolv_SendMsg. TearDown closes the port, removes the read-limit variable, clears TolvLeseFrei
 * and resets both state modules, so no test sees another's settings.
 */
#include "orvomaster/devices/tolv_link.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <memory>
#include <string>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/open_peer_line.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using peers::Fault;
using peers::FaultKind;

// A fault that splits or stretches an answer, `pause` apart and in `pieces` parts.
Fault Paced(FaultKind kind, std::chrono::milliseconds pause, int pieces = 3) {
  Fault fault = Fault::Of(kind);
  fault.pause = pause;
  fault.pieces = pieces;
  return fault;
}

// A function-8 request of installation 5 to node 12.
TolvBefehlTyp SerialNumberRequest() {
  // With node 12 and the default file 0 this builds the frame "y0005001208000480000000010x".
  TolvBefehlTyp befehl;
  befehl.Start = "y";
  befehl.Ende = "x";
  befehl.Anlage = 5;
  befehl.Funktion = 8;
  befehl.Nummer = 1;
  befehl.Daten = "0";
  return befehl;
}

// Node "0012" frames as 12, and TmOutRead of 1 second is the silence timeout of the serial read.
TolvTyp Collector(const std::string& verbindung, const std::string& firmware = "") {
  TolvTyp tolv;
  tolv.KNOTENADR = "0012";
  tolv.VERBINDUNG = verbindung;
  tolv.SlaveVersion = firmware;
  tolv.IERTyp = "TOLV";
  tolv.TmOutRead = 1;
  return tolv;
}

// A Tolv logger (node 12, firmware of the test) on a pseudo-terminal, the port opened.
class TolvSerialTest : public ::testing::Test {
 protected:
  void Open(const std::string& firmware) {
    logger_ = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{.firmware = firmware});
    line_ = std::make_unique<testing::PeerSerialLine>(logger_);
    ASSERT_TRUE(testing::OpenPeerLine(*line_));
  }
  void TearDown() override {
    if (line_) ComPortSchliessen(line_->port());
    // The overall limit set by one test must not shorten reads in the next.
    unsetenv("ORVO_LINK_READ_LIMIT");
    TolvLeseFrei = false;
    ResetDevicesState();
    ResetFoundationState();
  }

  platform::vb::Variant Send(TolvTyp& tolv) {
    TolvBefehlTyp befehl = SerialNumberRequest();
    return AllgTolv_SendMsg(line_->port(), socket_, befehl, tolv);
  }

  std::shared_ptr<peers::TolvLogger> logger_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  platform::net::Winsock socket_;
};

TEST_F(TolvSerialTest, WrappedAndDoubledFramesAreAnswered) {
  // "V2.05" takes the "WWWW" wrapping, "V1.41" the doubled frame between blanks.
  for (const std::string firmware : {"V2.05", "V1.41"}) {
    Open(firmware);
    TolvTyp tolv = Collector("V11", firmware);
    const platform::vb::Variant answer = Send(tolv);
    // The start of the simulated logger's answer header: installation 9, node 12, function 8, file
    // 0.
    const std::string expected = "y000900120800";
    EXPECT_EQ(platform::vb::CStr(answer).rfind(expected, 0), 0u) << platform::vb::CStr(answer);
    EXPECT_EQ(tolv.MsgSend, "y0005001208000480000000010x");
    EXPECT_EQ(tolv.MsgRead, platform::vb::CStr(answer));
    TolvBefehlTyp antwort;
    EXPECT_TRUE(Tolv_AntwortZerlegen(antwort, tolv.MsgRead));
    EXPECT_EQ(antwort.Daten.rfind(firmware + ";4711;0;", 0), 0u);
    // The reader sets the flag again once a frame is complete.
    EXPECT_TRUE(TolvLeseFrei);
    // Firmware 1.4x gets the frame twice, and the logger answers each copy.
    EXPECT_EQ(logger_->AnsweredRequests(), firmware == "V1.41" ? 2 : 1);
    // Closed and dropped before the next firmware opens a fresh line.
    ComPortSchliessen(line_->port());
    line_.reset();
  }
}

TEST_F(TolvSerialTest, PiecesAndJunkAreGatheredAndSilenceTimesOut) {
  Open("V2.05");
  TolvTyp tolv = Collector("LOGEM");
  // The three faults meet the three sends in order: pieces 300 ms apart stay inside the 1-second
  // silence, junk before the frame is cut off by the last "y", and pieces 1500 ms apart let the
  // silence run out after the first.
  logger_->faults().Push(Paced(FaultKind::kPieces, 300ms));
  logger_->faults().Push(Fault::Of(FaultKind::kJunkFirst));
  logger_->faults().Push(Paced(FaultKind::kPieces, 1500ms, 2));
  TolvBefehlTyp antwort;
  EXPECT_TRUE(Tolv_AntwortZerlegen(antwort, platform::vb::CStr(Send(tolv))));
  EXPECT_TRUE(Tolv_AntwortZerlegen(antwort, platform::vb::CStr(Send(tolv))));
  const std::string timed_out = platform::vb::CStr(Send(tolv));
  EXPECT_EQ(timed_out.rfind("Timeout : y0009", 0), 0u) << timed_out;
  EXPECT_TRUE(TolvLeseFrei);
}

TEST_F(TolvSerialTest, EndlessTrickleMeetsTheOverallLimit) {
  Open("V2.05");
  // A 1-second overall limit; the 100 ms trickle keeps restarting the silence clock, so only this
  // limit ends the read.
  setenv("ORVO_LINK_READ_LIMIT", "1", 1);
  TolvTyp tolv = Collector("MODEM");
  logger_->faults().Push(Paced(FaultKind::kTrickle, 100ms));
  const std::string answer = platform::vb::CStr(Send(tolv));
  EXPECT_EQ(answer.rfind("Timeout : ", 0), 0u) << answer;
}

TEST_F(TolvSerialTest, ANestedReadGivesEmpty) {
  Open("V2.05");
  // Stands for a read that is already running.
  TolvLeseFrei = false;
  EXPECT_TRUE(AllgTolv_ReadMsg(line_->port(), "y", "x", 1).IsEmpty());
}

// Over TCP the marks come back for "TOLV" and "Tolv", but not for "Kesk", whose unmarked answer
// the parser refuses; a connection name with no link word gives "", and a closed socket gives -1.
TEST(AllgTolv_SendMsg, TcpPutsTheMarksBackForTolvLoggersOfAnyCase) {
  auto logger = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{});
  peers::PeerServer server;
  const int port = server.ServeOnTcp(logger);
  server.Start();
  platform::net::Winsock socket;
  ASSERT_TRUE(testing::ConnectOnLoopback(socket, port));
  // Gives SendMsg a serial port to take; the TCP path does not read from it.
  testing::PeerSerialLine unused(logger);
  for (const std::string typ : {"TOLV", "Tolv", "Kesk"}) {
    TolvTyp tolv = Collector("TCP");
    tolv.IERTyp = typ;
    TolvBefehlTyp befehl = SerialNumberRequest();
    const std::string answer =
        platform::vb::CStr(AllgTolv_SendMsg(unused.port(), socket, befehl, tolv));
    EXPECT_EQ(befehl.Text, "y0005001208000480000000010x      ");
    TolvBefehlTyp antwort;
    EXPECT_EQ(Tolv_AntwortZerlegen(antwort, answer), typ != "Kesk") << typ << ": " << answer;
  }
  TolvTyp none = Collector("Network");
  TolvBefehlTyp befehl = SerialNumberRequest();
  EXPECT_EQ(platform::vb::CStr(AllgTolv_SendMsg(unused.port(), socket, befehl, none)), "");
  socket.Close();
  TolvTyp closed = Collector("TCP");
  EXPECT_EQ(platform::vb::CLng(AllgTolv_SendMsg(unused.port(), socket, befehl, closed)), -1);
  server.Stop();
  ResetDevicesState();
  ResetFoundationState();
}

}  // namespace
}  // namespace orvo
