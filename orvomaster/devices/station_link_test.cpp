/*
 * Tests Quelm_Connect and Quelm_Close over two kinds of link: a quick Hayes modem peer behind a
 * peer serial line, and a TCP connect to a loopback port where nothing listens. Each test builds a
 * station record with Station and, for the modem, calls Serve before it uses line_->port(). It
 * then checks the returned Variant, the fields written back into the record, the modem's command
 * count and the caption and colour of a PlainStatusLabel. TearDown releases the line before it
 * resets the devices and foundation globals, so that every test starts from the same state.
 */
#include "orvomaster/devices/station_link.h"

#include <gtest/gtest.h>

#include <chrono>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "tests/peers/hayes_modem.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using platform::net::Winsock;
using platform::vb::Variant;

// The connection kind comes from `verbindung`, and the address "4651" shows up in the expected
// caption. Status starts as "Close " because every status compared here is six characters wide:
// "Close ", "Ok    " and "Fehler".
TolvTyp Station(const std::string& verbindung) {
  TolvTyp record;
  record.iername = "Zentrale";
  record.KNOTENADR = "4651";
  record.VERBINDUNG = verbindung;
  record.Com = 1;
  record.Status = "Close ";
  return record;
}

class StationLinkTest : public ::testing::Test {
 protected:
  // The modem is shared between the test and the line, so the test can ask it afterwards whether
  // it is connected and how many command lines it heard.
  void Serve(peers::HayesModemConfig config) {
    modem_ = testing::QuickModem(config);
    line_ = std::make_unique<testing::PeerSerialLine>(modem_);
  }
  void TearDown() override {
    line_.reset();
    ResetDevicesState();
    ResetFoundationState();
  }

  std::shared_ptr<peers::HayesModem> modem_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  Winsock socket_;
  PlainStatusLabel label_;
};

TEST_F(StationLinkTest, DialsWithoutNumberAndRaisesAShortDialTimeOut) {
  Serve({});
  TolvTyp record = Station("Modem");
  record.InitString = "ATE0";
  record.DialCommand = "ATD";
  EXPECT_EQ(Quelm_Connect(socket_, line_->port(), record, label_, false), Variant(0));
  // The connect writes the dial time-out back into the record; with "ATD" and no number the
  // expected value is 90.
  EXPECT_EQ(record.DailTmOut, 90);
  EXPECT_TRUE(modem_->Connected());
  EXPECT_EQ(modem_->CommandLines(), 3);  // AT, ATE0, the dial: no SetDefault
  EXPECT_EQ(label_.Caption(), "Verbunden mit 4651[]");
  EXPECT_EQ(label_.BackColor(), kLabelGruen);
  EXPECT_EQ(record.Status.str(), "Ok    ");

  // Open already: nothing is done, the result is Empty; with the reconnect flag it reopens.
  EXPECT_TRUE(Quelm_Connect(socket_, line_->port(), record, label_, false).IsEmpty());
  // The count is still 3, so the second call sent nothing to the modem.
  EXPECT_EQ(modem_->CommandLines(), 3);
  EXPECT_EQ(Quelm_Connect(socket_, line_->port(), record, label_, true), Variant(0));
  // With the reconnect flag the link is opened again, which sends at least one more command line.
  EXPECT_GT(modem_->CommandLines(), 3);

  Quelm_Close(socket_, line_->port(), record, label_);
  EXPECT_EQ(label_.Caption(), "Keine Verbindung!");
  EXPECT_EQ(label_.BackColor(), kLabelRot);
  EXPECT_EQ(record.Status.str(), "Close ");
  EXPECT_FALSE(line_->port().PortOpen());
}

TEST_F(StationLinkTest, SilentModemFailsTheInitOnRed) {
  Serve({.silent = true});
  TolvTyp record = Station("MODEM");
  record.InitString = "ATE0";
  // A modem that never answers fails during the init with -3, and LetzterFehler names the step
  // that got no answer.
  EXPECT_EQ(Quelm_Connect(socket_, line_->port(), record, label_, false), Variant(-3));
  EXPECT_EQ(label_.Caption(), "FEHLER : Init Modem mit " + record.InitString.str());
  EXPECT_EQ(label_.BackColor(), kLabelRot);
  EXPECT_EQ(LetzterFehler, "Sende AT");
}

TEST_F(StationLinkTest, TcpConnectIsTriedOnceWithTheReadTimeOut) {
  Serve({});
  // No peer listens on this port, so the connect is refused. The read time-out (1 s) rather than
  // the connect time-out (30 s) then bounds the single try.
  const int closed_port = testing::ClosedLoopbackPort();
  TolvTyp record = Station("TCP");
  record.MODEMNR = "127.0.0.1";
  record.IP_Port = closed_port;
  record.TmOutRead = 1;
  record.TmOutConnect = 30;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Quelm_Connect(socket_, line_->port(), record, label_, false),
            Variant("Fehler : Nicht verbunden"));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1900ms);  // two tries would take 2 s
  // rfind(..., 0) == 0 tests for a prefix only, because the socket state number after "State=" is
  // not fixed.
  EXPECT_EQ(
      LetzterFehler.rfind(
          "Fehler IP Connect : 127.0.0.1 Port = " + std::to_string(closed_port) + " State=", 0),
      0u)
      << LetzterFehler;
  EXPECT_EQ(record.Status.str(), "Fehler");
  EXPECT_EQ(label_.BackColor(), kLabelRot);
}

}  // namespace
}  // namespace orvo
