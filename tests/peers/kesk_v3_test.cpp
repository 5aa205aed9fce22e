/*
 * Tests the emulated Kesk V3 module over loopback TCP. Each test fills a KeskV3Config, and Serve
 * starts a PeerServer with the module and connects a Winsock client to it. Exchange then sends one
 * request and collects the answer up to its closing "x". Expected answers are built with Framed,
 * and the last test also reads back state the module kept from a request.
 */
#include "tests/peers/kesk_v3.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/net/winsock.h"
#include "tests/peers/peer_server.h"

namespace peers {
namespace {

using namespace std::chrono_literals;
using platform::net::Winsock;

// The check of an answer, summed here independently: the bytes after "y" through the last ";".
std::string Framed(const std::string& after_y) {
  // The sum runs over unsigned bytes, so codes above 127 add positively; for example after_y "A;"
  // sums 65 + 59 = 124 and gives "yA;124x".
  long sum = 0;
  for (unsigned char c : after_y) sum += c;
  char check[8];
  // %03ld pads the remainder to three digits, so a sum of 300 gives "044".
  std::snprintf(check, sizeof check, "%03ld", sum % 256);
  return "y" + after_y + check + "x";
}

// A module served on loopback TCP and a client that sends requests to it.
class KeskV3Test : public ::testing::Test {
 protected:
  void Serve(KeskV3Config config) {
    module_ = std::make_shared<KeskV3Module>(config);
    const int port = server_.ServeOnTcp(module_);
    server_.Start();
    sock_.Connect("127.0.0.1", port);
    // Connect may return before the link is up, so the state is polled up to 500 times before the
    // assertion fails the test.
    for (int i = 0; i < 500 && sock_.State() != Winsock::sckConnected; ++i) sock_.WaitForData(10);
    ASSERT_EQ(sock_.State(), Winsock::sckConnected);
  }
  std::string Exchange(const std::string& request) {
    sock_.SendData(request);
    std::string all;
    const auto end = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < end) {
      sock_.WaitForData(5);
      std::string piece;
      sock_.GetData(piece);
      all += piece;
      // An answer ends with "x". At the 3 s deadline whatever has arrived is returned, so a
      // missing or cut answer fails the comparison instead of hanging the test.
      if (!all.empty() && all.back() == 'x') break;
    }
    return all;
  }

  std::shared_ptr<KeskV3Module> module_;
  PeerServer server_;
  Winsock sock_;
};

TEST_F(KeskV3Test, AnswersSlaveInformationInBothFormsAndRecordsOfItsRings) {
  KeskV3Config config;
  config.inputs = 2;
  config.peak_ring = {1000, 1900, 100};
  config.minute_ring = {60, 120};
  config.empty_frame_first = true;
  Serve(config);
  // With empty_frame_first set, the first request gets the bare frame "y0123yx"; the spaces around
  // it must not disturb the exchange.
  EXPECT_EQ(Exchange("      y012318x       "), "y0123yx");
  EXPECT_EQ(Exchange("y0123??x"), Framed("0123;3.10;1;0123;3;1700000000;0;1900;0;3;1600000000;0;"));
  EXPECT_EQ(Exchange(" y0123062x "), Framed("0123;2;1900;1002;2002;"));
  // Firmware 3.10 writes the minute record in the block layout, k after the slot.
  EXPECT_EQ(Exchange(" y0123191x "), Framed("0123;1;1;60;1001;2001;"));
  EXPECT_EQ(Exchange(" y0123064x "), Framed("0123;FEHLER Platz;"));
  EXPECT_EQ(Exchange(" y012301x "), Framed("0123;1000;2000;"));
}

TEST_F(KeskV3Test, BlocksMoveOnAndTheAnalogRequestsAnswerTheMandantAddress) {
  KeskV3Config config;
  config.inputs = 2;
  config.peak_ring = {1000, 1900};
  config.form = KeskV3Form::kA;
  config.analog19 = {"7", "8"};
  Serve(config);
  // The B and A requests get the same record but timestamps 60 apart, so the block position has
  // moved on between them.
  EXPECT_EQ(Exchange("y0123B62x"), Framed("0123;2;1;1900;1002;2002;1700000120;1.5;2.5;"));
  EXPECT_EQ(Exchange("y0123A62x"), Framed("0123;2;1;1900;1002;2002;1700000180;1.5;2.5;"));
  // The answer carries the request's address 1450 with the analog19 values, not the configured
  // one.
  EXPECT_EQ(Exchange("  y145019x   "), Framed("1450;7;8;"));
  // rfind at position 0 checks only that the answer starts with this prefix.
  EXPECT_EQ(Exchange("y012318x").rfind("y1.92;1;123;2;0;1700000000;", 0), 0u);
  EXPECT_EQ(Exchange("y0123051234x"), Framed("0123;OK;"));
  EXPECT_EQ(module_->ClockSet(), 1234);
}

}  // namespace
}  // namespace peers
