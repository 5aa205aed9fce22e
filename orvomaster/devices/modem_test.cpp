/*
 * Tests the modem dialogue against a simulated Hayes modem reached over a peer serial line,
 * against recording ports that script or withhold answers, and under a stepping clock. Each Serve
 * call in the fixture builds a new modem peer and an opened port, so a loop over cases starts
 * every pass with a fresh modem. The fixture's TearDown drops the line and calls both state reset
 * helpers. The tests without a fixture use RecordingSerialPort directly and call the foundation
 * reset themselves where they leave LetzterFehler set.
 */
#include "orvomaster/devices/modem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/testing/stepping_clock.h"
#include "orvomaster/foundation/state.h"
#include "platform/serial/testing/recording_serial_port.h"
#include "platform/vb/dates.h"
#include "tests/peers/hayes_modem.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
using platform::serial::testing::RecordingSerialPort;

// A modem peer with a Tolv logger behind it, on serial port 1, opened.
class ModemTest : public ::testing::Test {
 protected:
  // Replaces any earlier peer and line. The port is numbered and opened here because the modem
  // operations work on an already open port.
  void Serve(peers::HayesModemConfig config) {
    modem_ = testing::QuickModem(config);
    line_ = std::make_unique<testing::PeerSerialLine>(modem_);
    line_->port().SetCommPort(1);
    line_->port().SetPortOpen(true);
  }
  // The line, and with it the peer, is released before the state helpers run.
  void TearDown() override {
    line_.reset();
    ResetDevicesState();
    ResetFoundationState();
  }
  platform::serial::SerialPort& port() { return line_->port(); }

  std::shared_ptr<peers::HayesModem> modem_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  PlainStatusLabel label_;
};

TEST_F(ModemTest, InitSendsTheTrimmedTextOrTheDefault) {
  // The same dialogue must succeed whether the peer answers in upper or lower case, since the
  // answer wait compares upper-cased text.
  for (bool lower_case : {false, true}) {
    Serve({.lower_case = lower_case});
    std::string init = "ATE0V1    ";
    EXPECT_EQ(ModemInit(port(), init, label_), 0);
    EXPECT_EQ(label_.Caption(), "Sende ATE0V1");
    // The caller's text keeps its trailing blanks: only the text that is sent is trimmed.
    EXPECT_EQ(init, "ATE0V1    ");
    std::string empty;
    EXPECT_EQ(ModemInit(port(), empty, label_), 0);
    // The empty text is replaced by the default and written back through the reference.
    EXPECT_EQ(empty, "ATX1%C0L3");
    EXPECT_EQ(label_.Caption(), "Sende ATX1%C0L3");
    // Each ModemInit sends two lines, "AT" and the init text, so two calls on one peer make 4.
    EXPECT_EQ(modem_->CommandLines(), 4);
    EXPECT_TRUE(LetzterFehler.empty());
  }
}

TEST_F(ModemTest, SilentModemFailsTheInitAndClosesThePort) {
  Serve({.silent = true});
  std::string init = "ATZ";
  // The silent peer never sends "OK", so the first 2-second wait runs out and the result is -2,
  // not -3.
  EXPECT_EQ(ModemInit(port(), init, label_), -2);
  EXPECT_EQ(LetzterFehler, "Sende AT");
  EXPECT_FALSE(port().PortOpen());
  EXPECT_FALSE(port().RTSEnable());
}

// A modem that answers "AT" with "OK" handed out one character a take, as a slow line does,
// and stays silent to everything else.
class CharByCharPort : public RecordingSerialPort {
 public:
  // Only the exact line "AT\r" is answered. The init text therefore gets no "OK".
  void Output(std::string_view text) override {
    RecordingSerialPort::Output(text);
    if (text == "AT\r") Feed("\r\nOK\r\n");
  }
  // Hands out one character per read and feeds the rest back, so the answer "\r\nOK\r\n" takes six
  // reads and the wait has to gather text across its passes.
  std::string Input() override {
    std::string all = RecordingSerialPort::Input();
    if (all.size() > 1) Feed(all.substr(1));
    return all.substr(0, 1);
  }
};

TEST(ModemInit, GathersAnOkThatArrivesInPieces) {
  CharByCharPort port;
  port.SetPortOpen(true);
  PlainStatusLabel label;
  std::string init;
  // The second "OK" never comes: the init text's wait runs out after the first was gathered.
  EXPECT_EQ(ModemInit(port, init, label), -3);
  EXPECT_EQ(LetzterFehler, "Sende ATX1%C0L3");
  // The init text appears after the "AT\r", which shows it was sent only once the first "OK" had
  // been gathered.
  EXPECT_EQ(port.written(), "AT\rATX1%C0L3\r");
  // No fixture runs here, so the LetzterFehler left by the failed init is reset by hand.
  ResetFoundationState();
}

TEST_F(ModemTest, DialEndsByTheModemsAnswer) {
  struct Case {
    peers::DialOutcome outcome;
    int32_t result;
    std::string error;
  };
  // "vorher" means LetzterFehler was left untouched; "" means the time-out cleared it.
  const Case cases[] = {
      {peers::DialOutcome::kConnect9600, 0, "vorher"},
      {peers::DialOutcome::kConnect, 0, "vorher"},
      {peers::DialOutcome::kBusy, -2, "Besetzt"},
      {peers::DialOutcome::kNoCarrier, -2, ""},  // not recognised: ends as a time-out
      {peers::DialOutcome::kSilence, -2, ""},
  };
  for (const Case& c : cases) {
    Serve({.dial = c.outcome});
    std::string init;
    ASSERT_EQ(ModemInit(port(), init, label_), 0);
    // This preset shows which outcomes overwrite LetzterFehler.
    LetzterFehler = "vorher";
    // The command and the number are each trimmed and then joined: " ATDT  " and " 0815 " become
    // "ATDT0815".
    EXPECT_EQ(ModemWaehlen(port(), " ATDT  ", " 0815 ", 1, label_), c.result);
    EXPECT_EQ(LetzterFehler, c.error);
    EXPECT_EQ(modem_->LastDial(), "ATDT0815");
    if (c.result == 0) {
      EXPECT_TRUE(modem_->Connected());
    }
  }
}

TEST_F(ModemTest, CancelEndsTheDialAtTheNextPass) {
  Serve({.dial = peers::DialOutcome::kSilence});
  // The cancel is set before dialling, so the wait ends at its first pass instead of running the
  // full 30 s. The 5 s bound checks this.
  AbbruchWahl = "Abbrechen";
  LetzterFehler = "vorher";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(ModemWaehlen(port(), "ATD", "0815", 30, label_), -2);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
  EXPECT_EQ(LetzterFehler, "vorher");
}

TEST_F(ModemTest, HangUpEndsTheConnectionAndReopensThePort) {
  Serve({});
  std::string init;
  ASSERT_EQ(ModemInit(port(), init, label_), 0);
  ASSERT_EQ(ModemWaehlen(port(), "ATD", "0815", 5, label_), 0);
  // Hangs up a connection that was really established by the init and dial above.
  EXPECT_EQ(ModemAuflegen(port(), label_, 2), 0);
  EXPECT_FALSE(modem_->Connected());
  EXPECT_EQ(label_.Caption(), "Auflegen");
  EXPECT_EQ(label_.BackColor(), kLabelGelb);
  EXPECT_TRUE(port().PortOpen());
  EXPECT_TRUE(port().RTSEnable());
}

using testing::SteppingClock;

TEST(ModemAuflegen, SilentModemStillGivesZeroAfterBothTries) {
  // The modem's silence is played out under the stepping clock, not in real seconds.
  SteppingClock clock(1000, 0.01);
  RecordingSerialPort port;
  port.SetPortOpen(true);
  PlainStatusLabel label;
  EXPECT_EQ(ModemAuflegen(port, label, 2), 0);
  // No "+++" is answered, so "ATh" is never written. After both tries the port is reopened and
  // only "AT\r" follows, yet the result is still 0.
  EXPECT_EQ(port.written(), "++++++AT\r");
  EXPECT_TRUE(port.PortOpen());
}

TEST(ModemWaehlen, DialAcrossMidnightEndsAfterTheTimeOut) {
  // Starts half a second before midnight, so the 3-second wait crosses the point where Timer falls
  // back to 0.
  SteppingClock clock(86399.5, 0.01);
  RecordingSerialPort port;
  port.SetPortOpen(true);
  PlainStatusLabel label;
  EXPECT_EQ(ModemWaehlen(port, "ATD", "1", 3, label), -2);
  // The wait restarted at midnight and counted its 3 seconds from there.
  EXPECT_EQ(label.Caption(), "Warte auf Verbindung 00");
  // Timer lies near 3 when the dial returns, which shows the count restarted from 0 and did not
  // run on from 86399.5.
  EXPECT_GT(platform::vb::Timer(), 2.9);
  EXPECT_LT(platform::vb::Timer(), 3.2);
}

}  // namespace
}  // namespace orvo
