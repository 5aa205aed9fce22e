/*
 * Drives the operating-hours panel's Send button against fake devices and checks what each device
 * hears, which message boxes appear, which daily-log lines are written and that the links end
 * closed. Each test builds a record with Sammler, and Send puts it in row 1 of TolvListe, the row
 * the panel was built on. Kesk collectors answer through the station peer and Tolv loggers through
 * the logger peer. Requests heard pile up across sends within one test, while the messages are
 * cleared by hand between sends.
 */
#include "orvomaster/acquisition/operating_hours_panel_send.h"

#include <gtest/gtest.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <string>
#include <vector>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/operating_hours_panel.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/operating_hours_panel_peers.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "tests/peers/faults.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;
using Strings = std::vector<std::string>;

// The panel on the selected row 1 of TolvListe, sending to the peers over the link host's
// pair.
class OperatingHoursSendTest : public ::testing::Test {
 protected:
  // Makes `record` the selected row and presses "Send".
  void Send(const TolvTyp& record) {
    // Row 0 is a blank record and the panel was built for row 1 (zeile_), so TolvListe[1] is the
    // record that gets sent.
    TolvListe = {TolvTyp{}, record};
    panel_.cmdSendBtrhEing->click();
  }
  // Neither link of the host is left open.
  void ExpectLinksClosed() {
    EXPECT_FALSE(frmVerbindung().Comm1().PortOpen());
    EXPECT_EQ(frmVerbindung().Winsock1().State(), platform::net::Winsock::sckClosed);
    // The row's own status must begin with "Close", which ties the closing to the record that was
    // sent.
    EXPECT_EQ(TolvListe[1].Status.str().substr(0, 5), "Close");
  }
  static Strings LogLines(const std::string& log, const std::string& part) {
    Strings found;
    size_t at = 0;
    // Collects each occurrence of `part` up to the next line break. If no break follows the last
    // match, the rest of the log is taken and the search ends.
    while ((at = log.find(part, at)) != std::string::npos) {
      const size_t end = log.find("\r\n", at);
      found.push_back(log.substr(at, end - at));
      at = end;
    }
    return found;
  }

  testing::OperatingHoursPeers peers_;
  int32_t zeile_ = 1;
  PlainStatusLabel label_;
  Frame23 panel_{nullptr, zeile_, label_};
};

TEST_F(OperatingHoursSendTest, AKeskOverTcpWithNineInputsGetsBothBytes) {
  // Box 10 is bit 1 of the second byte, so port 2 becomes 2. The text set in field 1 is what gets
  // sent, while BtrhPort1 stays 0, as checked below.
  panel_.Check4[9]->setChecked(true);  // input 10: BtrhPort2 = 2
  panel_.Text26[0]->setText("200");    // typed over BtrhPort1
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "TCP", peers_.kesk_port, 9));
  // Each request is "y", the address 0012, the command and the field text, then "x". Nine inputs
  // are more than 8, so B2 follows A2.
  EXPECT_EQ(peers_.station->RequestsHeard(), (Strings{"y0012A2200x", "y0012B22x"}));
  EXPECT_EQ(peers_.meldungen, (Strings{"Senden Port 1 ok", "Senden Port 2 ok"}));
  EXPECT_EQ(LogLines(peers_.Log(), "Btrh_"),
            (Strings{"Btrh_StundenZähler_Einstellung gesendet : 0012A2200",
                     "Btrh_StundenZähler_Einstellung gesendet : 0012B22"}));
  EXPECT_EQ(panel_.BtrhPort1, 0);
  ExpectLinksClosed();
}

TEST_F(OperatingHoursSendTest, ASerialKeskIsReachedOverItsSerialLine) {
  // With 8 inputs only "A2" goes; the link kind comes from VERBINDUNG "V11", not fixed TCP.
  panel_.Check4[0]->setChecked(true);
  // Boxes 1 and 3 set bits 0 and 2, so the byte is 1 + 4 = 5.
  panel_.Check4[2]->setChecked(true);
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "V11", 0, 8));
  EXPECT_EQ(peers_.station->RequestsHeard(), (Strings{"y0012A25x"}));
  EXPECT_EQ(peers_.meldungen, (Strings{"Senden Port 1 ok"}));
  ExpectLinksClosed();

  // Nine inputs on the same line: "B2" follows.
  peers_.meldungen.clear();
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "V11", 0, 9));
  // The station keeps every request heard in this test, so the first send's request stays at the
  // front. No box from 9 to 16 is ticked, so B2 carries 0.
  EXPECT_EQ(peers_.station->RequestsHeard(), (Strings{"y0012A25x", "y0012A25x", "y0012B20x"}));
  EXPECT_EQ(peers_.meldungen, (Strings{"Senden Port 1 ok", "Senden Port 2 ok"}));
  ExpectLinksClosed();
}

TEST_F(OperatingHoursSendTest, AFailedFirstByteDoesNotStopTheSecond) {
  Fault fehler = Fault::Of(FaultKind::kErrorWord);
  fehler.word = "FEHLER";
  // The single error word answers only the first request: A2 fails, B2 still goes, and only the
  // request that succeeded reaches the log.
  peers_.station->faults().Push(fehler);
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "TCP", peers_.kesk_port, 16));
  EXPECT_EQ(peers_.station->RequestsHeard(), (Strings{"y0012A20x", "y0012B20x"}));
  EXPECT_EQ(peers_.meldungen, (Strings{"Fehler senden Port 1 ", "Senden Port 2 ok"}));
  EXPECT_EQ(LogLines(peers_.Log(), "Btrh_"),
            (Strings{"Btrh_StundenZähler_Einstellung gesendet : 0012B20"}));
  ExpectLinksClosed();
}

TEST_F(OperatingHoursSendTest, TheSelectedRowsRecordIsOpenedAddressedAndClosed) {
  // The selected collector record of the window names another device; the send keeps to the
  // row's record throughout and leaves AktTolv as it was.
  AktTolv = testing::OperatingHoursPeers::Sammler("Tolv", "V11", 0, 4);
  AktTolv.KNOTENADR = "0099";
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "TCP", peers_.kesk_port, 8));
  EXPECT_EQ(peers_.station->RequestsHeard(), (Strings{"y0012A20x"}));
  EXPECT_EQ(peers_.meldungen, (Strings{"Senden Port 1 ok"}));
  // AnzSend counts up on the row's record only, so the link used was the row's and not AktTolv's.
  EXPECT_EQ(TolvListe[1].AnzSend, 1);
  EXPECT_EQ(AktTolv.AnzSend, 0);
  EXPECT_EQ(AktTolv.KNOTENADR.str(), "0099");
  ExpectLinksClosed();
}

TEST_F(OperatingHoursSendTest, ATolvLoggerGetsOneDigitPerInputAndItsLinkIsClosed) {
  struct Case {
    int eingaenge;
    std::vector<int> boxes;  // ticked, 0-based
    std::string digits;
  };
  // Four inputs with boxes 1 and 3 ticked give one digit each: 1, 0, 1, 0.
  const std::vector<Case> cases = {
      {4, {0, 2}, "1010"},
      // Inputs past the 64 boxes are sent as 0.
      {66, {63}, std::string(63, '0') + "100"},
  };
  for (const Case& c : cases) {
    for (QCheckBox* box : panel_.Check4) box->setChecked(false);
    for (int k : c.boxes) panel_.Check4[k]->setChecked(true);
    peers_.meldungen.clear();
    Send(testing::OperatingHoursPeers::Sammler("Tolv", "TCP", peers_.tolv_port, c.eingaenge));
    EXPECT_EQ(peers_.logger->OperatingHoursSettings(), c.digits);
    EXPECT_EQ(peers_.meldungen, (Strings{"Senden ok"}));
    // Each input's QuelmTyp holds the digit sent for it, including the zeros of inputs 65 and 66.
    for (int i = 1; i <= c.eingaenge; ++i)
      EXPECT_EQ(TolvListe[1].Eing[i].QuelmTyp, c.digits[i - 1] - '0') << "input " << i;
    ExpectLinksClosed();
  }
  // The Tolv path never reaches the collector station peer.
  EXPECT_TRUE(peers_.station->RequestsHeard().empty());
}

TEST_F(OperatingHoursSendTest, ATolvAnswerStartingWithOkIsAFailure) {
  // An answer that begins with "OK" finds "OK" at position 1, and the send counts a confirmation
  // only from position 2, so the panel reports a failure.
  Fault ok = Fault::Of(FaultKind::kErrorWord);
  ok.word = "OK";
  peers_.logger->faults().Push(ok);
  Send(testing::OperatingHoursPeers::Sammler("Tolv", "TCP", peers_.tolv_port, 4));
  EXPECT_EQ(peers_.meldungen, (Strings{"Fehler beim senden."}));
  ExpectLinksClosed();
}

TEST_F(OperatingHoursSendTest, NoLinkMeansNothingSentAndTheCloseStillRuns) {
  // A port no one listens on makes the connect fail. Nothing is sent, but the close still runs, so
  // the links end closed.
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "TCP", testing::ClosedLoopbackPort(), 9));
  EXPECT_EQ(peers_.meldungen, (Strings{"Kein Connect"}));
  EXPECT_TRUE(peers_.station->RequestsHeard().empty());
  ExpectLinksClosed();
}

TEST_F(OperatingHoursSendTest, AFieldHoldingNoByteIsRefusedBeforeTheLinkOpens) {
  panel_.Text26[1]->setText("256");  // set by program: the field's check does not apply
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "TCP", peers_.kesk_port, 9));
  EXPECT_EQ(peers_.meldungen, (Strings{"Port 2 : nur Werte von 0 bis 255"}));
  EXPECT_TRUE(peers_.station->RequestsHeard().empty());
  EXPECT_EQ(TolvListe[1].Status.str(), std::string(6, ' '));  // never opened

  // A collector with 8 inputs does not send the second byte, so it goes.
  peers_.meldungen.clear();
  Send(testing::OperatingHoursPeers::Sammler("Kesk", "TCP", peers_.kesk_port, 8));
  EXPECT_EQ(peers_.meldungen, (Strings{"Senden Port 1 ok"}));
}

TEST_F(OperatingHoursSendTest, ARowOutsideTheListOpensNothing) {
  // Only row 0 exists, so row 1, which the panel points at, is missing and the send ends with
  // "Kein Connect" alone.
  TolvListe = {TolvTyp{}};
  panel_.cmdSendBtrhEing->click();
  EXPECT_EQ(peers_.meldungen, (Strings{"Kein Connect"}));
}

}  // namespace
}  // namespace orvo
