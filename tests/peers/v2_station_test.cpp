/*
 * Checks the V2 framing helpers and drives V2Station end to end: each fixture test serves one
 * station on a TCP loopback port through PeerServer, sends raw request frames with Winsock and
 * compares the bytes that come back against V2AnswerFrame. Silence is asserted with a short wait,
 * since Exchange returns whatever arrived, empty when nothing did. One test instead reaches the
 * station through a pseudo-terminal and PosixSerialPort, configured by an INI file written to a
 * temporary directory.
 */
#include "tests/peers/v2_station.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/net/winsock.h"
#include "platform/serial/posix_serial_port.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_frame.h"

namespace peers {
namespace {

using namespace std::chrono_literals;
using platform::net::Winsock;

TEST(V2Frame, TheDocumentedAnswerAndItsCheck) {
  // "0123;45;67;" sums to 589, which is 77 modulo 256.
  EXPECT_EQ(V2AnswerFrame("0123", {"45", "67"}), "y0123;45;67;077x");
  // The extra argument 1 yields 078, one above the true check.
  EXPECT_EQ(V2AnswerFrame("0123", {"45", "67"}, 1), "y0123;45;67;078x");
  // 0xff + 0xff = 510, and 510 mod 256 = 254.
  EXPECT_EQ(V2Check("\xff\xff"), "254");

  // Padding around frames is skipped; the unfinished "y01" stays in the buffer for the bytes still
  // to come.
  std::string buffer = "      y012302x      y0123051700000000x" + std::string("y01");
  std::vector<V2Request> got = TakeV2Requests(buffer);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].address, "0123");
  EXPECT_EQ(got[0].body, "02");
  EXPECT_EQ(got[1].body, "051700000000");
  EXPECT_EQ(buffer, "y01");
}

// A device on a loopback port with a client that sends a request and gathers the answer.
class V2StationTest : public ::testing::Test {
 protected:
  void Serve(V2StationConfig config) {
    station_ = std::make_shared<V2Station>(config);
    int port = server_.ServeOnTcp(station_);
    server_.Start();
    sock_.Connect("127.0.0.1", port);
    // Polls up to 500 × 10 ms = 5 s for the connection before failing.
    for (int i = 0; i < 500 && sock_.State() != Winsock::sckConnected; ++i) sock_.WaitForData(10);
    ASSERT_EQ(sock_.State(), Winsock::sckConnected);
  }
  std::string Exchange(const std::string& request, std::chrono::milliseconds wait = 5s) {
    sock_.SendData(request);
    std::string all;
    auto end = std::chrono::steady_clock::now() + wait;
    // Stops once the gathered text ends in 'x', the end of a frame, or when `wait` runs out;
    // silence checks pass a short wait so they do not take the full 5 s.
    while (std::chrono::steady_clock::now() < end && (all.empty() || all.back() != 'x')) {
      sock_.WaitForData(5);
      std::string piece;
      sock_.GetData(piece);
      all += piece;
    }
    return all;
  }

  std::shared_ptr<V2Station> station_;
  PeerServer server_;
  Winsock sock_;
};

TEST_F(V2StationTest, KeskAnswersItsAddressSetsItsClockAndStaysSilentOn15) {
  Serve({});
  station_->SetAnswer("02", {"V2.10", "17"});
  EXPECT_EQ(Exchange("      y012302x      "), V2AnswerFrame("0123", {"V2.10", "17"}));
  EXPECT_EQ(Exchange("y012305"
                     "1700000000"
                     "x"),
            "y0123;OK;" + V2Check("0123;OK;") + "x");
  EXPECT_EQ(station_->ClockSet(), 1700000000);
  EXPECT_EQ(Exchange("y012315x", 300ms), "");
  EXPECT_EQ(Exchange("y012399x", 300ms), "");  // an unknown command
  EXPECT_EQ(Exchange("y432102x", 300ms), "");  // another address
  // Four of the five requests: the one for address 4321 is not among those heard.
  EXPECT_EQ(station_->RequestsHeard().size(), 4u);
}

TEST_F(V2StationTest, KeskTakesTheOperatingHoursBytesOfBothGroups) {
  Serve({});
  // A2 and B2 answer "OK" by default whatever byte follows the letters.
  EXPECT_EQ(Exchange("y0123A2200x"), V2AnswerFrame("0123", {"OK"}));
  EXPECT_EQ(Exchange("y0123B25x"), V2AnswerFrame("0123", {"OK"}));
  station_->SetAnswer("B2", {"FEHLER"});
  // A set answer replaces the default "OK".
  EXPECT_EQ(Exchange("y0123B25x"), V2AnswerFrame("0123", {"FEHLER"}));
  // Requests are kept as the whole frames received, in order.
  EXPECT_EQ(station_->RequestsHeard(),
            (std::vector<std::string>{"y0123A2200x", "y0123B25x", "y0123B25x"}));
}

TEST_F(V2StationTest, KeskFaultsChangeTheAnswerAsAsked) {
  Serve({});
  station_->SetAnswer("02", {"1"});
  station_->faults().Push(Fault::Of(FaultKind::kBadChecksum));
  std::string bad = Exchange("y012302x");
  EXPECT_NE(bad, V2AnswerFrame("0123", {"1"}));
  // A bad checksum keeps address and fields and changes only the check.
  EXPECT_EQ(bad.substr(0, 8), "y0123;1;");
  station_->faults().Push(Fault::Of(FaultKind::kOtherAddress));
  // kOtherAddress answers with address 0124 instead of 0123.
  EXPECT_EQ(Exchange("y012302x"), V2AnswerFrame("0124", {"1"}));
  Fault word = Fault::Of(FaultKind::kErrorWord);
  word.word = "FEHLER";
  station_->faults().Push(word);
  // kErrorWord sends the fault's word as the only field.
  EXPECT_EQ(Exchange("y012302x"), V2AnswerFrame("0123", {"FEHLER"}));
}

TEST_F(V2StationTest, QuelmStationAnswersByCommandAndNode4651Takes3Seconds) {
  V2StationConfig config;
  config.family = V2Family::kQuelm;
  config.address = "4651";
  Serve(config);
  // The set answer for g0 comes ahead of the station's memory files, which would answer five zeros
  // here.
  station_->SetAnswer("g0", {"03", "000120", "000017"});
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Exchange("y4651g0;03;;x"), V2AnswerFrame("4651", {"03", "000120", "000017"}));
  // 2900 ms leaves 100 ms of margin under the 3 s delay of station 4651; the 5 s wait of Exchange
  // covers the delay.
  EXPECT_GE(std::chrono::steady_clock::now() - start, 2900ms);
}

TEST_F(V2StationTest, QuelmStationKnowsItsOwnCommands) {
  V2StationConfig config;
  config.family = V2Family::kQuelm;
  config.address = "0012";
  config.station_time = 1404298800;
  config.counters = {5, 6, 7};
  Serve(config);
  EXPECT_EQ(Exchange("y0012B1x", 300ms), "");
  EXPECT_EQ(Exchange("y0012B2x"), V2AnswerFrame("0012", {"OK"}));
  // Quelm's 05 carries the seconds right after the command, ended by ";".
  EXPECT_EQ(Exchange("y001205123456;x"), V2AnswerFrame("0012", {"OK"}));
  EXPECT_EQ(station_->ClockSet(), 123456);
  // A0 reports the inputs it has of those asked, then a status field "0".
  EXPECT_EQ(Exchange("y0012A0;0;1;;x"),
            V2AnswerFrame("0012", {"1404298800", "0", "1", "5", "6", "0"}));
  // Only three counters exist, so the range 0 to 15 asked is cut to 0 to 2.
  EXPECT_EQ(Exchange("y0012A0;0;15;;x"),
            V2AnswerFrame("0012", {"1404298800", "0", "2", "5", "6", "7", "0"}));
  // The station-number query carries "!!!!" in place of an address and is answered with the
  // station's own address; the trailing padding is ignored.
  EXPECT_EQ(Exchange("y!!!!x        "), V2AnswerFrame("0012", {"0012"}));
  station_->SetAnswer("B5", {"NEIN"});  // a set answer comes first
  EXPECT_EQ(Exchange("y0012B5x"), V2AnswerFrame("0012", {"NEIN"}));
}

TEST(V2StationOnPty, AnswersAPaddedRequestOnTheSerialLine) {
  auto station = std::make_shared<V2Station>(V2StationConfig{});
  station->SetAnswer("02", {"5"});
  PeerServer server;
  std::string device = server.ServeOnPty(station);
  server.Start();
  // A directory per process id keeps concurrent test processes from sharing the INI file.
  auto dir = std::filesystem::temp_directory_path() / ("orvo_v2_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // Maps COM port 4 to the pseudo-terminal device that ServeOnPty returned, which SetCommPort(4)
  // then selects.
  std::ofstream(dir / "Orvo.INI") << "[Serial]\r\nCOM4=" << device << "\r\n";
  platform::serial::PosixSerialPort port((dir / "Orvo.INI").string());
  port.SetCommPort(4);
  port.SetPortOpen(true);
  port.Output("      y012302x      ");
  std::string answer;
  // Waits up to 300 × 10 ms = 3 s for a frame ending in 'x'.
  for (int i = 0; i < 300 && (answer.empty() || answer.back() != 'x'); ++i) {
    port.WaitForInput(10);
    answer += port.Input();
  }
  EXPECT_EQ(answer, V2AnswerFrame("0123", {"5"}));
  port.SetPortOpen(false);
  std::filesystem::remove_all(dir);
}

TEST_F(V2StationTest, QuelmStationReportsItsPeriodToG9InGermanNumbers) {
  V2StationConfig config;
  config.family = V2Family::kQuelm;
  config.address = "0012";
  Serve(config);
  EXPECT_EQ(Exchange("y0012G9;;x", 300ms), "");  // no period set: no answer
  QuelmPeriodState period;
  period.station_time = 1421409600;
  period.rest_power = -1234567.5;
  period.trend_power = 0.125;
  period.energy = 999;
  // 19 counts the node and check fields, leaving 17 fields in the answer.
  period.field_count = 19;
  station_->SetPeriodState(period);
  std::vector<std::string> fields(17, "0");
  fields[1] = "1421409600";
  // Field 1 is the station time, field 3 the rest power in German form, field 4 the trend power
  // and field 6 the energy, which as a whole number has no comma.
  fields[3] = "-1'234'567,5";
  fields[4] = "0,125";
  fields[6] = "999";
  EXPECT_EQ(Exchange("y0012G9;;x"), V2AnswerFrame("0012", fields));
}

}  // namespace
}  // namespace peers

namespace peers {
namespace {

using namespace std::chrono_literals;

TEST_F(V2StationTest, QuelmStationReportsItsMBusConfigurationAndChannels) {
  // Aggregate initialization sets family and address only; the other config fields keep their
  // defaults.
  Serve({V2Family::kQuelm, "0123"});
  // Without an M-Bus side the station does not answer "M0".
  EXPECT_EQ(Exchange("y0123M0;M3;;x", 300ms), "");
  QuelmMBusState mbus;
  mbus.channel_count = "3";
  mbus.feld2 = "5";
  mbus.feld3 = "7";
  mbus.feld6 = "9";
  mbus.feld8 = "acht";
  // Channel 0 has a stored read, channel 1 nothing stored and channel 2 is silent; channel 3 sends
  // its time text in place of the station time.
  mbus.channels = {{1000, "", "68AA16", false}, {0, "", "", false}, {0, "", "", true}};
  mbus.channels.push_back({0, "1234.5", "68BB16", false});
  station_->SetMBus(mbus);
  EXPECT_EQ(Exchange("y0123M0;M3;;x"),
            V2AnswerFrame("0123", {"3", "5", "7", "0", "0", "9", "0", "acht"}));
  // Each M4 answer is the channel number, its read time and its telegram.
  EXPECT_EQ(Exchange("y0123M0;M4;0;;x"), V2AnswerFrame("0123", {"0", "1000", "68AA16"}));
  EXPECT_EQ(Exchange("y0123M0;M4;1;;x"), V2AnswerFrame("0123", {"1", "0", ""}));
  EXPECT_EQ(Exchange("y0123M0;M4;2;;x", 300ms), "");
  EXPECT_EQ(Exchange("y0123M0;M4;3;;x"), V2AnswerFrame("0123", {"3", "1234.5", "68BB16"}));
  // Channels beyond those set hold nothing.
  EXPECT_EQ(Exchange("y0123M0;M4;9;;x"), V2AnswerFrame("0123", {"9", "0", ""}));
  // The faults of the plan apply to the M-Bus answers as to any other.
  station_->faults().Push(Fault{FaultKind::kErrorWord, 0ms, 3, "FEHLER", {}});
  EXPECT_EQ(Exchange("y0123M0;M4;0;;x"), V2AnswerFrame("0123", {"FEHLER"}));
}

}  // namespace
}  // namespace peers
