#include "tests/peers/hayes_modem.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/serial/posix_serial_port.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace peers {
namespace {

using namespace std::chrono_literals;

// A modem with a Tolv logger behind it on a pseudo-terminal, reached through the serial port.
class HayesModemTest : public ::testing::Test {
 protected:
  void Serve(HayesModemConfig config) {
    config.guard_time = 200ms;
    config.dial_delay = 50ms;
    modem_ = std::make_shared<HayesModem>(config, std::make_shared<TolvLogger>(TolvLoggerConfig{}));
    std::string device = server_.ServeOnPty(modem_);
    server_.Start();
    dir_ = std::filesystem::temp_directory_path() /
           ("orvo_modem_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "Orvo.INI") << "[Serial]\r\nCOM2=" << device << "\r\n";
    port_ = std::make_unique<platform::serial::PosixSerialPort>((dir_ / "Orvo.INI").string());
    port_->SetCommPort(2);
    port_->SetPortOpen(true);
  }
  void TearDown() override {
    port_.reset();
    server_.Stop();
    std::filesystem::remove_all(dir_);
  }

  // Sends `text` and gathers the answer until it holds `until` or `wait` passed.
  std::string Say(const std::string& text, const std::string& until,
                  std::chrono::milliseconds wait = 3s) {
    if (!text.empty()) port_->Output(text);
    std::string got;
    auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end &&
           (until.empty() || got.find(until) == std::string::npos)) {
      port_->WaitForInput(5);
      got += port_->Input();
    }
    return got;
  }

  std::shared_ptr<HayesModem> modem_;
  PeerServer server_;
  std::filesystem::path dir_;
  std::unique_ptr<platform::serial::PosixSerialPort> port_;
};

TEST_F(HayesModemTest, InitDialDataEscapeAndHangUp) {
  Serve({});
  EXPECT_EQ(Say("AT\r", "OK\r\n"), "AT\r\r\nOK\r\n");
  EXPECT_EQ(Say("ATE0\r", "OK\r\n"), "ATE0\r\r\nOK\r\n");
  EXPECT_EQ(Say("ATX1%C0L3\r", "OK\r\n"), "\r\nOK\r\n");
  EXPECT_EQ(Say("ATDT0301234567\r", "\r\n", 3s), "\r\nCONNECT 9600\r\n");
  EXPECT_EQ(modem_->LastDial(), "ATDT0301234567");
  EXPECT_TRUE(modem_->Connected());

  // Data passes to the logger and back.
  std::string answer = Say("WWWWy0005001208000480000000010xWWWW", "x");
  EXPECT_EQ(answer.substr(0, 13), "y000900120800");

  // "+++" after the guard time of silence, then "OK" once the guard time has passed again.
  usleep(250'000);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Say("+++", "OK\r\n"), "\r\nOK\r\n");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 190ms);
  usleep(50'000);
  EXPECT_EQ(Say("ATh\r", "OK\r\n"), "\r\nOK\r\n");
  EXPECT_FALSE(modem_->Connected());
}

TEST_F(HayesModemTest, PlusSignsInsideDataAreNoEscape) {
  Serve({});
  Say("ATE0\r", "OK\r\n");
  Say("ATD123\r", "CONNECT");
  EXPECT_EQ(Say("+++", "OK", 500ms), "");  // no guard time of silence before them
  EXPECT_TRUE(modem_->Connected());

  // After a guard time of silence, but with data following within the guard time: still
  // data, and the logger gets the request that followed.
  usleep(250'000);
  std::string answer = Say("+++y0005001208000480000000010x", "x", 1s);
  EXPECT_EQ(answer.find("OK"), std::string::npos);
  EXPECT_EQ(answer.substr(0, 13), "y000900120800");
  EXPECT_TRUE(modem_->Connected());
}

TEST_F(HayesModemTest, DialOutcomesAndModemsThatAnswerDifferently) {
  struct Case {
    DialOutcome dial;
    bool lower_case;
    bool silent;
    const char* answer_to_at;
    const char* answer_to_dial;
  };
  const Case cases[] = {
      {DialOutcome::kConnect, false, false, "AT\r\r\nOK\r\n", "\r\nCONNECT\r\n"},
      {DialOutcome::kBusy, false, false, "AT\r\r\nOK\r\n", "\r\nBUSY\r\n"},
      {DialOutcome::kNoCarrier, false, false, "AT\r\r\nOK\r\n", "\r\nNO CARRIER\r\n"},
      {DialOutcome::kSilence, false, false, "AT\r\r\nOK\r\n", ""},
      {DialOutcome::kConnect9600, true, false, "AT\r\r\nok\r\n", "\r\nconnect 9600\r\n"},
      {DialOutcome::kConnect9600, false, true, "", ""},
  };
  Serve({});
  for (const Case& c : cases) {
    HayesModemConfig config;
    config.dial = c.dial;
    config.lower_case = c.lower_case;
    config.silent = c.silent;
    config.guard_time = 200ms;
    config.dial_delay = 50ms;
    modem_->SetConfig(config);
    EXPECT_EQ(Say("AT\r", c.answer_to_at, 400ms), c.answer_to_at);
    Say("ATE0\r", c.silent ? "" : "K\r\n", 400ms);
    EXPECT_EQ(Say("ATD1\r", c.answer_to_dial, 400ms), c.answer_to_dial);
    // Hang up by dropping DTR, whatever state the dial left, and switch the echo back on.
    port_->SetPortOpen(false);
    for (int i = 0; i < 100 && modem_->Connected(); ++i) usleep(10'000);
    port_->SetPortOpen(true);
    Say("ATE1\r", c.silent ? "" : "K\r\n", 400ms);
  }
}

TEST_F(HayesModemTest, ClosingThePortDropsDtrAndHangsUp) {
  Serve({});
  Say("ATD1\r", "CONNECT 9600\r\n");
  ASSERT_TRUE(modem_->Connected());
  port_->SetPortOpen(false);
  for (int i = 0; i < 100 && modem_->Connected(); ++i) usleep(10'000);
  EXPECT_FALSE(modem_->Connected());
  port_->SetPortOpen(true);
  EXPECT_EQ(Say("AT\r", "OK\r\n"), "AT\r\r\nOK\r\n");
}

TEST_F(HayesModemTest, CarrierFollowsTheCallOnTheModemLines) {
  Serve({});
  auto lines = std::make_shared<platform::serial::testing::ModemLines>();
  modem_->SetLines(lines);
  Say("ATE0\r", "OK\r\n");
  auto dialled = std::chrono::steady_clock::now();
  Say("ATD1\r", "", 10ms);
  // CONNECT and carrier come after the dial delay; a busy machine may run this thread later.
  const bool early = lines->Carrier();
  EXPECT_FALSE(early && std::chrono::steady_clock::now() - dialled < 45ms);
  const auto limit = dialled + 5s;
  while (!lines->Carrier() && std::chrono::steady_clock::now() < limit) usleep(5'000);
  EXPECT_TRUE(lines->Carrier());
  EXPECT_GE(std::chrono::steady_clock::now() - dialled, 45ms);

  // "+++" leaves the call standing; ATH0 ends it.
  usleep(250'000);
  Say("+++", "OK\r\n");
  EXPECT_TRUE(lines->Carrier());
  usleep(50'000);
  Say("ATH0\r", "OK\r\n");
  EXPECT_FALSE(lines->Carrier());

  // Dropping DTR hangs up; a lost line drops the carrier.
  lines->SetDtr(true);
  Say("ATD1\r", "CONNECT");
  lines->SetDtr(false);
  EXPECT_FALSE(modem_->Connected());
  EXPECT_FALSE(lines->Carrier());
  Say("ATD1\r", "CONNECT");
  modem_->LoseCarrier();
  EXPECT_FALSE(lines->Carrier());

  // A dial without connection never raises the carrier.
  HayesModemConfig config;
  config.dial = DialOutcome::kNoCarrier;
  config.dial_delay = 50ms;
  modem_->SetConfig(config);
  Say("ATD1\r", "NO CARRIER");
  EXPECT_FALSE(lines->Carrier());
}

}  // namespace
}  // namespace peers
