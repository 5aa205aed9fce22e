/*
 * Tests LinkOeffnen and LinkSchliessen against simulated peers: a Tolv logger or a modem behind a
 * peer serial line, and a V2 station served on loopback TCP. Each test builds a collector record,
 * opens it through the fixture, and then checks the returned Variant, the record's six-character
 * Status text, the label caption and the global LetzterFehler. TearDown closes the socket, stops
 * the server, drops the line and resets device and foundation state, so globals such as
 * LetzterFehler and AbbruchWahl start fresh in every test.
 */
#include "orvomaster/devices/link_open_close.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/error.h"
#include "tests/peers/hayes_modem.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using platform::net::Winsock;
using platform::vb::Variant;

// A collector record for serial port 1 named "Halle 3".
TolvTyp Collector(const std::string& verbindung) {
  TolvTyp record;
  record.iername = "Halle 3";
  record.VERBINDUNG = verbindung;
  record.Com = 1;
  record.Baud = 9600;
  record.Status = "Close ";
  return record;
}

// The collector's link style over a Tolv logger on serial port 1 or a Kesk module on TCP.
class LinkOpenCloseTest : public ::testing::Test {
 protected:
  // The socket is closed before its server stops. The state resets clear the globals that Open and
  // Close write.
  void TearDown() override {
    socket_.Close();
    server_.Stop();
    line_.reset();
    ResetDevicesState();
    ResetFoundationState();
  }
  void ServeLine(std::shared_ptr<peers::PeerDevice> device) {
    line_ = std::make_unique<testing::PeerSerialLine>(std::move(device));
  }
  int ServeTcp() {
    const int port =
        server_.ServeOnTcp(std::make_shared<peers::V2Station>(peers::V2StationConfig{}));
    server_.Start();
    return port;
  }
  // Open and Close both pass line_->port(), so ServeLine must run first. Every test does this,
  // even the TCP ones.
  Variant Open(TolvTyp& record) {
    return LinkOeffnen(style_, record, socket_, line_->port(), label_);
  }
  int32_t Close(TolvTyp& record) {
    return LinkSchliessen(style_, record, socket_, line_->port(), label_);
  }

  LinkStyle style_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  peers::PeerServer server_;
  Winsock socket_;
  PlainStatusLabel label_;
};

TEST_F(LinkOpenCloseTest, TheConnectionTypeChoosesTheSerialPort) {
  struct Case {
    std::string verbindung;
    bool opens_port;
  };
  // Every serial connection type opens the port, while "Netzwerk" leaves it closed and gets the
  // text result.
  const Case cases[] = {
      {"V11", true},       {"logem", true}, {"RS232", true}, {"Modem", true},  // number too short
      {"Netzwerk", false},
  };
  for (const Case& c : cases) {
    // Each case gets a fresh line, so a port opened by the previous case does not carry over.
    ServeLine(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
    TolvTyp record = Collector(c.verbindung);
    record.MODEMNR = "12";
    const Variant result = Open(record);
    EXPECT_EQ(line_->port().PortOpen(), c.opens_port) << c.verbindung;
    if (c.opens_port) {
      EXPECT_EQ(result, Variant(0)) << c.verbindung;
      EXPECT_EQ(record.Status.str(), "Ok    ");
      EXPECT_EQ(label_.Caption(), "Verbunden mit Halle 3");
    } else {
      EXPECT_EQ(result, Variant("Fehler : Nicht verbunden"));
      EXPECT_EQ(record.Status.str(), "Fehler");
    }
    // Closing a serial or unopened link gives -1 and resets the status to "Close ". A TCP close
    // gives 0 instead.
    EXPECT_EQ(Close(record), -1);
    EXPECT_FALSE(line_->port().PortOpen());
    EXPECT_EQ(record.Status.str(), "Close ");
    EXPECT_EQ(label_.Caption(), "Close");
  }
}

TEST_F(LinkOpenCloseTest, AnOpenLinkIsNotOpenedAgain) {
  ServeLine(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  TolvTyp record = Collector("V11");
  // A status of "Ok" counts as already connected. Open returns 0 without opening the port and
  // writes the status back as "OK    ".
  record.Status = "Ok";
  EXPECT_EQ(Open(record), Variant(0));
  EXPECT_EQ(label_.Caption(), "Halle 3 Verbindung schon hergestellt");
  EXPECT_EQ(record.Status.str(), "OK    ");
  EXPECT_FALSE(line_->port().PortOpen());
}

TEST_F(LinkOpenCloseTest, ARefusedPortEndsTheOpen) {
  ServeLine(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  // Maps COM4 in the line's ini file to a device that does not exist, so opening port 4 fails. The
  // open then returns -1, and the error text appears in both LetzterFehler and the caption.
  std::ofstream(line_->ini_file(), std::ios::app) << "COM4=/nonexistent/ttyX\r\n";
  TolvTyp record = Collector("V11");
  record.Com = 4;
  EXPECT_EQ(Open(record), Variant(-1));
  EXPECT_EQ(LetzterFehler, "FEHLER : Öffnen ComPort");
  EXPECT_EQ(label_.Caption(), "FEHLER : Öffnen ComPort");
  EXPECT_EQ(record.Status.str(), "CLOSE ");
}

TEST_F(LinkOpenCloseTest, TcpOpensAndClosesTheConnection) {
  ServeLine(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  TolvTyp record = Collector("TCP/IP");
  // The address carries trailing blanks and the open still connects. The open also sets
  // TmOutConnect to 2 and TCPStatusText to "Connect".
  record.MODEMNR = "127.0.0.1  ";
  record.IP_Port = ServeTcp();
  EXPECT_EQ(Open(record), Variant(0));
  EXPECT_EQ(socket_.State(), Winsock::sckConnected);
  EXPECT_EQ(record.TmOutConnect, 2);
  EXPECT_EQ(record.TCPStatusText, "Connect");
  EXPECT_EQ(label_.Caption(), "Verbunden mit Halle 3");
  EXPECT_EQ(Close(record), 0);
  EXPECT_EQ(socket_.State(), Winsock::sckClosed);
  EXPECT_EQ(record.Status.str(), "Close ");
}

TEST_F(LinkOpenCloseTest, TcpFailuresGiveTheTextResult) {
  ServeLine(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  // With no address in MODEMNR, the open gives the text result and "Keine IP Adresse " in
  // LetzterFehler.
  TolvTyp record = Collector("TCP");
  EXPECT_EQ(Open(record), Variant("Fehler : Nicht verbunden"));
  EXPECT_EQ(LetzterFehler, "Keine IP Adresse ");
  EXPECT_EQ(record.Status.str(), "Fehler");

  // A connect that faults (a host that does not resolve) is a fault of the open.
  DBPath = ::testing::TempDir();
  record = Collector("TCP");
  record.MODEMNR = "no-such-host.invalid";
  // A host that cannot be resolved gives -9, with VB error text 13 in LetzterFehler.
  EXPECT_EQ(Open(record), Variant(-9));
  EXPECT_EQ(LetzterFehler, platform::vb::ErrorText(13));
}

TEST_F(LinkOpenCloseTest, ModemLinkInitialisesDialsAndHangsUp) {
  auto modem = testing::QuickModem();
  ServeLine(modem);
  TolvTyp record = Collector("MODEM");
  record.SetDefault = "AT&F";
  record.InitString = "ATE0";
  record.DialCommand = "ATDT";
  record.MODEMNR = "0815";
  record.DailTmOut = 5;
  AbbruchWahl = "Abbrechen";  // left from an earlier cancel
  EXPECT_EQ(Open(record), Variant(0));
  EXPECT_TRUE(modem->Connected());
  EXPECT_EQ(modem->LastDial(), "ATDT0815");
  EXPECT_EQ(modem->CommandLines(), 5);  // AT, AT&F, AT, ATE0, the dial
  // The open clears the leftover cancel, which would otherwise end ModemWaehlen's wait on its
  // first pass.
  EXPECT_EQ(AbbruchWahl, "");
  // Closing hangs up the modem and closes the port, and still returns -1 like the other serial
  // closes.
  EXPECT_EQ(Close(record), -1);
  EXPECT_FALSE(modem->Connected());
  EXPECT_FALSE(line_->port().PortOpen());
  EXPECT_EQ(record.Status.str(), "Close ");
}

TEST_F(LinkOpenCloseTest, BusyModemFailsTheOpen) {
  // When the dial reports busy, ModemWaehlen sets "Besetzt" and the open returns -3 with status
  // "CLOSE ".
  ServeLine(testing::QuickModem({.dial = peers::DialOutcome::kBusy}));
  TolvTyp record = Collector("MODEM");
  record.DialCommand = "ATD";
  record.MODEMNR = "0815";
  record.DailTmOut = 5;
  EXPECT_EQ(Open(record), Variant(-3));
  EXPECT_EQ(LetzterFehler, "Besetzt");
  EXPECT_EQ(record.Status.str(), "CLOSE ");
}

}  // namespace
}  // namespace orvo
