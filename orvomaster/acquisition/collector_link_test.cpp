/*
 * Tests the collector link open and close on a serial line, a dialled modem and a TCP address
 * where nothing listens. The serial line is a simulated peer, a Tolv logger in the fixture, so no
 * hardware is needed. TearDown resets the devices and foundation state so that LetzterFehler and
 * link state do not carry over into the next test.
 */
#include "orvomaster/acquisition/collector_link.h"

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

using platform::vb::Variant;

class CollectorLinkTest : public ::testing::Test {
 protected:
  void TearDown() override {
    ResetDevicesState();
    ResetFoundationState();
  }

  // The TCP test passes this line's port only because the call needs one; its peer is never
  // reached there.
  testing::PeerSerialLine line_{std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{})};
  platform::net::Winsock socket_;
  PlainStatusLabel label_;
};

TEST_F(CollectorLinkTest, OpensAndClosesASerialLine) {
  TolvTyp record;
  record.iername = "Halle 3";
  record.VERBINDUNG = "V11";
  record.Com = 1;
  EXPECT_EQ(ADO_Tolv_Connect(record, socket_, line_.port(), label_), Variant(0));
  EXPECT_TRUE(line_.port().PortOpen());
  EXPECT_EQ(line_.port().Settings(), "19200,n,8,1");
  // A successful close returns -1, not 0. The record's Status then reads "Close " with a trailing
  // space, while the label's caption has none.
  EXPECT_EQ(ADO_Tolv_Close(record, socket_, line_.port(), label_), -1);
  EXPECT_FALSE(line_.port().PortOpen());
  EXPECT_EQ(record.Status.str(), "Close ");
  EXPECT_EQ(label_.Caption(), "Close");
}

TEST_F(CollectorLinkTest, ClosingAModemLinkHangsTheModemUp) {
  auto modem = testing::QuickModem();
  // A local line with a modem peer stands in for the fixture's logger line in this test.
  testing::PeerSerialLine line(modem);
  TolvTyp record;
  record.iername = "Halle 3";
  record.VERBINDUNG = "MODEM";
  record.Com = 1;
  record.DialCommand = "ATDT";
  record.MODEMNR = "0815";
  record.DailTmOut = 5;
  // ASSERT stops the test here, because the hang-up check below means nothing unless the dial
  // connected.
  ASSERT_EQ(ADO_Tolv_Connect(record, socket_, line.port(), label_), Variant(0));
  ASSERT_TRUE(modem->Connected());
  EXPECT_EQ(ADO_Tolv_Close(record, socket_, line.port(), label_), -1);
  EXPECT_FALSE(modem->Connected());
  EXPECT_FALSE(line.port().PortOpen());
  EXPECT_EQ(label_.Caption(), "Close");
}

TEST_F(CollectorLinkTest, TcpConnectMakesTwoTriesOfTheConnectTimeOut) {
  const int closed_port = testing::ClosedLoopbackPort();
  TolvTyp record;
  record.iername = "Halle 3";
  record.VERBINDUNG = "TCP";
  record.MODEMNR = "127.0.0.1";
  record.IP_Port = closed_port;
  // A connect time-out of 0.3 s with two tries gives the lower bound of 600 ms checked below.
  record.TmOutConnect = 0.3;
  record.TmOutRead = 30;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ADO_Tolv_Connect(record, socket_, line_.port(), label_),
            Variant("Fehler : Nicht verbunden"));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(600));
  // The error text names the collector, the address and the port that failed.
  EXPECT_EQ(LetzterFehler,
            "Halle 3 Fehler IP Connect : 127.0.0.1 Port = " + std::to_string(closed_port));
  // A timed-out connect leaves "TimeOut" as the TCP status text and "Fehler" as the record status.
  EXPECT_EQ(record.TCPStatusText, "TimeOut");
  EXPECT_EQ(record.Status.str(), "Fehler");
}

}  // namespace
}  // namespace orvo
