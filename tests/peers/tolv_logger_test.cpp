#include "tests/peers/tolv_logger.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/net/winsock.h"
#include "platform/serial/posix_serial_port.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_frame.h"

namespace peers {
namespace {

using namespace std::chrono_literals;
using platform::net::Winsock;

constexpr int64_t kFirst = 1'700'000'000;

// The three-digit sum a request or answer carries, computed here independently.
std::string Sum3(const std::string& text) {
  long sum = 0;
  for (unsigned char c : text) sum += c;
  char out[8];
  std::snprintf(out, sizeof out, "%03ld", sum % 1000);
  return out;
}

// A request frame as the program builds it, written out here field by field.
std::string Request(int function, int file, const std::string& data, long node = 12) {
  char head[32];
  std::snprintf(head, sizeof head, "y%04d%04ld%02d%02d", 5, node, function, file);
  return std::string(head) + Sum3(data) + "000000001" + data + "x";
}

// A TCP client to a logger served on loopback.
class TolvLoggerTest : public ::testing::Test {
 protected:
  void Serve(TolvLoggerConfig config) {
    logger_ = std::make_shared<TolvLogger>(config);
    logger_->SetClock([this] { return now_tm_.load(); });
    port_ = server_.ServeOnTcp(logger_);
    server_.Start();
    sock_.Connect("127.0.0.1", port_);
    for (int i = 0; i < 500 && sock_.State() != Winsock::sckConnected; ++i) sock_.WaitForData(10);
    ASSERT_EQ(sock_.State(), Winsock::sckConnected);
  }

  // Sends `request` and gathers what comes until an "x" ends it or `wait` passes.
  std::string Exchange(const std::string& request, std::chrono::milliseconds wait = 3s) {
    sock_.SendData(request);
    return Gather(wait);
  }
  std::string Gather(std::chrono::milliseconds wait) {
    std::string all;
    auto end = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < end) {
      sock_.WaitForData(5);
      std::string piece;
      sock_.GetData(piece);
      all += piece;
      if (!all.empty() && all.back() == 'x') break;
      if (sock_.State() != Winsock::sckConnected) break;
    }
    return all;
  }

  std::atomic<int64_t> now_tm_{kFirst + 10 * 900 + 30};
  std::shared_ptr<TolvLogger> logger_;
  PeerServer server_;
  int port_ = 0;
  Winsock sock_;
};

TEST_F(TolvLoggerTest, AnswersSerialNumberAndShortSlaveInformation) {
  TolvLoggerConfig config;
  config.time_base = 252460800;
  Serve(config);
  std::string answer = Exchange("y0005001208000480000000010x");
  std::string data = "V2.05;4711;0;" + std::to_string(now_tm_ - 252460800);
  EXPECT_EQ(answer, "y000900120800" + Sum3(data) + "000000001" + data + "x");

  answer = Exchange(Request(1, 1, "0"));
  ASSERT_GE(answer.size(), 26u + 40u);
  // Minute slot 151 (index 150), one module less one, ring sizes, peak slot 11 (index 10).
  EXPECT_EQ(answer.substr(25, 40), "0000015100000001000172800000288000000011");
}

TEST_F(TolvLoggerTest, RecordsComeFromTheRingsAtTheirSlots) {
  TolvLoggerConfig config;
  config.first_record_tm = kFirst;
  config.inputs = 8;
  config.peak_slots = 4;  // index 10 is in slot 3 of a ring of four
  Serve(config);
  std::string answer = Exchange(Request(9, 0, "3"));
  std::string data = answer.substr(25, answer.size() - 26);
  std::string expected = std::to_string(kFirst + 10 * 900);
  for (int i = 1; i <= 8; ++i) {
    char value[16];
    std::snprintf(value, sizeof value, "%010d", i * 1000 + 10);
    expected += value;
  }
  ASSERT_EQ(data.size(), 10u + 8 * 10 + 6);
  EXPECT_EQ(data.substr(0, 90), expected);
  long sum = 0;
  for (unsigned char c : expected) sum += c;
  EXPECT_EQ(std::stol(data.substr(90, 5)), sum % 100000);
  EXPECT_EQ(data.back(), ' ');

  // Slot 1 holds index 8, the oldest still kept; slot 4 index 7.
  EXPECT_EQ(Exchange(Request(9, 0, "1")).substr(25, 10), std::to_string(kFirst + 8 * 900));
  EXPECT_EQ(Exchange(Request(9, 0, "4")).substr(25, 10), std::to_string(kFirst + 7 * 900));
  // A slot outside the ring is refused in the logger's words.
  EXPECT_NE(Exchange(Request(9, 0, "5")).find("FALSCHE"), std::string::npos);
}

TEST_F(TolvLoggerTest, AGivenPeakRingServesItsTimesAndItsNewestSlot) {
  TolvLoggerConfig config;
  config.inputs = 8;
  config.peak_ring = {kFirst + 2700, 0, kFirst, kFirst + 900};  // newest in slot 1, slot 2 empty
  Serve(config);
  EXPECT_EQ(Exchange(Request(9, 0, "1")).substr(25, 10), std::to_string(kFirst + 2700));
  EXPECT_EQ(Exchange(Request(9, 0, "2")).substr(25, 10), "0000000000");
  EXPECT_EQ(Exchange(Request(9, 0, "5")).substr(25, 15), "FALSCHE ADRESSE");
  // Function 1: ring size 4, current peak slot 1.
  EXPECT_EQ(Exchange(Request(1, 1, "0")).substr(49, 16), "0000000400000001");
  EXPECT_EQ(logger_->DataHeard(9), (std::vector<std::string>{"1", "2", "5"}));
}

TEST_F(TolvLoggerTest, OldFirmwareWritesNarrowValuesAndEmptySlotsReadTimeZero) {
  TolvLoggerConfig config;
  config.firmware = "V1.13";
  config.first_record_tm = kFirst;
  Serve(config);
  std::string peak = Exchange(Request(9, 0, "11"));
  EXPECT_EQ(peak.size(), 26u + 10 + 16 * 5 + 6);
  EXPECT_EQ(peak.substr(35, 10), "0101002010");  // inputs 1 and 2 at index 10, width 5
  std::string minute = Exchange(Request(9, 1, "151"));
  EXPECT_EQ(minute.size(), 26u + 10 + 16 * 4 + 6);
  EXPECT_EQ(minute.substr(35, 8), "11502150");  // 1150 and 2150 cut to four digits
  EXPECT_EQ(Exchange(Request(9, 0, "12")).substr(25, 10), "0000000000");
}

TEST_F(TolvLoggerTest, SetsItsClockAndKeepsTheOperatingHoursSettings) {
  Serve({});
  std::string set = "20240101120000" + std::string(" 1704110400");
  set.erase(14, 1);  // 24 characters: the date and the seconds right-aligned in ten
  std::string answer = Exchange(Request(6, 0, set));
  EXPECT_EQ(answer.substr(25), " OKx");
  answer = Exchange(Request(8, 0, "0"));
  EXPECT_NE(answer.find(";0;1704110400x"), std::string::npos) << answer;

  answer = Exchange(Request(17, 0, "0800;1800;12345"));
  EXPECT_EQ(answer.substr(25), " OKx");
  EXPECT_EQ(logger_->OperatingHoursSettings(), "0800;1800;12345");
}

TEST_F(TolvLoggerTest, AnswersEachDoubledFrameAndIgnoresOthersRequests) {
  Serve({});
  std::string frame = Request(8, 0, "0");
  std::string answer = Exchange("    " + frame + "    " + frame + "   ");
  // The second answer may come in a read of its own.
  if (std::count(answer.begin(), answer.end(), 'y') < 2) answer += Gather(3s);
  EXPECT_EQ(logger_->AnsweredRequests(), 2);
  EXPECT_EQ(std::count(answer.begin(), answer.end(), 'y'), 2);

  EXPECT_EQ(Exchange(Request(8, 0, "0", 13), 300ms), "");  // another node
  std::string bad = frame;
  bad[15] = bad[15] == '9' ? '0' : static_cast<char>(bad[15] + 1);
  EXPECT_EQ(Exchange(bad, 300ms), "");                  // a request whose checksum is wrong
  EXPECT_EQ(Exchange(Request(42, 0, "0"), 300ms), "");  // an unknown function
}

TEST_F(TolvLoggerTest, InjectsTheFaultOfEachRequest) {
  Serve({});
  const std::string request = Request(8, 0, "0");
  const std::string good = Exchange(request);
  ASSERT_EQ(good.back(), 'x');

  logger_->faults().Push(Fault::Of(FaultKind::kSilence));
  EXPECT_EQ(Exchange(request, 300ms), "");

  logger_->faults().Push({FaultKind::kPieces, 80ms, 3, {}});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange(request), good);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 150ms);

  logger_->faults().Push(Fault::Of(FaultKind::kJunkFirst));
  std::string junk = Exchange(request);
  EXPECT_GT(junk.size(), good.size());
  EXPECT_EQ(junk.substr(junk.size() - good.size()), good);

  logger_->faults().Push(Fault::Of(FaultKind::kBadChecksum));
  std::string bad = Exchange(request);
  EXPECT_NE(bad.substr(13, 3), Sum3(bad.substr(25, bad.size() - 26)));

  logger_->faults().Push({FaultKind::kErrorWord, 0ms, 0, "FEHLER"});
  EXPECT_EQ(Exchange(request).substr(25), "FEHLERx");

  logger_->faults().Push(Fault::Of(FaultKind::kEcho));
  std::string echoed = Exchange(request);
  EXPECT_EQ(echoed, request);  // the echo ends in its own "x"
  EXPECT_EQ(echoed + Gather(3s), request + good);

  logger_->faults().Push(Fault::Of(FaultKind::kOtherAddress));
  EXPECT_EQ(Exchange(request).substr(5, 4), "0013");

  logger_->faults().Push({FaultKind::kTrickle, 20ms, 0, {}});
  std::string trickle = Exchange(request, 300ms);
  EXPECT_EQ(trickle.find('x'), std::string::npos);
  EXPECT_GT(trickle.size(), good.size());  // it kept coming
  std::string after = Exchange(request);   // a new request ends the trickle
  EXPECT_EQ(after.substr(after.size() - good.size()), good);

  // A late answer misses a short wait and is still on the line before the next answer.
  logger_->faults().Push({FaultKind::kLate, 400ms, 0, {}});
  EXPECT_EQ(Exchange(request, 150ms), "");
  std::string both = Exchange(request);
  if (both.size() == good.size()) both += Gather(1s);
  EXPECT_EQ(both, good + good);

  logger_->faults().Push(Fault::Of(FaultKind::kDrop));
  EXPECT_EQ(Exchange(request, 1s), "");
  EXPECT_EQ(sock_.State(), Winsock::sckClosing);
}

TEST(TolvLoggerOnPty, AnswersAWrappedRequestOnTheSerialLine) {
  auto logger = std::make_shared<TolvLogger>(TolvLoggerConfig{});
  PeerServer server;
  std::string device = server.ServeOnPty(logger);
  server.Start();
  auto dir = std::filesystem::temp_directory_path() / ("orvo_peer_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "Orvo.INI") << "[Serial]\r\nCOM1=" << device << "\r\n";
  platform::serial::PosixSerialPort port((dir / "Orvo.INI").string());
  port.SetCommPort(1);
  port.SetSettings("19200,N,8,1");
  port.SetPortOpen(true);
  port.Output("WWWW" + Request(8, 0, "0") + "WWWW");
  std::string answer;
  for (int i = 0; i < 300 && (answer.empty() || answer.back() != 'x'); ++i) {
    port.WaitForInput(10);
    answer += port.Input();
  }
  EXPECT_EQ(answer.substr(0, 13), "y000900120800");
  EXPECT_EQ(answer.back(), 'x');
  port.SetPortOpen(false);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace peers
