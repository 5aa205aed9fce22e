#include "orvomaster/devices/record_reads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/state.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/vb/dates.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;

constexpr int64_t kT0 = 1'700'000'100;

// An input with its reading, factor, impulse and offset; -7 as a trend no read computed.
TolvEing Input(int32_t zstand, double faktor, double impulse, double offset = 0) {
  TolvEing eing;
  eing.ZStandAkt = zstand;
  eing.Faktor = faktor;
  eing.impulse = impulse;
  eing.Offset = offset;
  eing.PMom = -1;
  eing.PTrend = -7;
  return eing;
}

// A Kesk module (node 0012, four inputs, a peak ring of 200 slots every 900 s and a minute
// ring of 60 slots) on loopback TCP, and the record of the collector that reads it.
class RecordReadsTest : public ::testing::Test {
 protected:
  void Serve(peers::KeskV3Config config = {}) {
    if (config.peak_ring.empty()) {
      for (int slot = 1; slot <= 200; ++slot) config.peak_ring.push_back(kT0 + slot * 900);
      for (int slot = 1; slot <= 60; ++slot) config.minute_ring.push_back(kT0 + slot * 60);
    }
    config.inputs = 4;
    config.firmware = "2.5";  // minute records in the older layout; blocks answer regardless
    if (config.address == "0123") config.address = "0012";
    module_ = std::make_shared<peers::KeskV3Module>(config);
    server_ = std::make_unique<peers::PeerServer>();
    const int port = server_->ServeOnTcp(module_);
    server_->Start();
    ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port));
    tolv_.KNOTENADR = config.address;
    tolv_.IERTyp = "KeskV3";
    tolv_.VERBINDUNG = "TCP";
    tolv_.SlaveVersion = "2.5";
    tolv_.TmOutRead = 1;
  }
  void TearDown() override {
    SetLogTabellenSchreiber(nullptr);
    tcp_.Close();
    if (server_) server_->Stop();
    platform::vb::ResetClock();
    ResetDevicesState();
    ResetFoundationState();
  }

  int32_t Allgemein(int16_t datei, int32_t slot, int32_t tries = 0, bool update = false) {
    return Tolv_LesePosAllgemein(unused_port_, tcp_, tolv_, datei, slot, werte_, tries, update);
  }
  int32_t Einfach(int16_t datei, int32_t slot) {
    return Tolv_LesePosEinfach(unused_port_, tcp_, tolv_, datei, slot, werte_, 0);
  }
  std::vector<std::string> Heard() { return module_->RequestsHeard(); }

  std::shared_ptr<peers::KeskV3Module> module_;
  std::unique_ptr<peers::PeerServer> server_;
  platform::net::Winsock tcp_;
  platform::serial::PosixSerialPort unused_port_{"/dev/null"};
  TolvTyp tolv_;
  std::vector<int32_t> werte_ = std::vector<int32_t>(8, 42);
};

TEST_F(RecordReadsTest, AStoredRecordFillsTheValueList) {
  Serve();
  EXPECT_EQ(Allgemein(0, 7), 0);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"y0012067x"}));
  EXPECT_EQ(tolv_.MsgSend, " y0012067x ");
  EXPECT_EQ(werte_[0], kT0 + 7 * 900);
  EXPECT_EQ(werte_[1], 1007);
  EXPECT_EQ(werte_[3], 3007);

  EXPECT_EQ(Einfach(1, 9), 0);
  EXPECT_EQ(werte_[0], kT0 + 9 * 60);
  EXPECT_EQ(werte_[2], 2009);
}

TEST_F(RecordReadsTest, TheFirmwareChoosesTheCommand) {
  struct Case {
    std::string firmware;
    int16_t datei;
    int32_t slot;
    std::string frame;
  };
  const Case cases[] = {
      {"2.5", 0, 7, "y0012067x"},      {"2.5", 1, 7, "y0012197x"},  {"2.5", 0, 0, "y001201x"},
      {"2.5", 1, -1, "y001214x"},      {"3.0", 0, 7, "y0012067x"},  {"6.0", 0, 7, "y0012067x"},
      {"3.10", 0, 150, "y0012B6150x"}, {"3.10", 1, 7, "y0012197x"}, {"3.10", 0, -1, "y001214x"},
      {"2.9", 0, 5, "y0012B65x"},
  };
  Serve();
  size_t heard = 0;
  for (const Case& c : cases) {
    tolv_.SlaveVersion = c.firmware;
    tolv_.GeraetTm = tolv_.BlockTm = 0;
    std::string antwort = "1";
    Brask_LeseSatz(unused_port_, tcp_, tolv_, c.slot, c.datei, werte_, antwort, false);
    ASSERT_EQ(Heard().size(), heard + 1) << c.firmware << " " << c.slot;
    EXPECT_EQ(Heard()[heard], c.frame) << c.firmware << " " << c.datei << " " << c.slot;
    EXPECT_EQ(tolv_.MsgSend, " " + c.frame + " ");
    ++heard;
  }
  // The record keeps the firmware text with its point turned into a comma.
  EXPECT_EQ(tolv_.SlaveVersion, "2,9");
}

TEST_F(RecordReadsTest, CurrentValuesCarryThePcTimeAndUpdateTheInputs) {
  Serve();
  platform::vb::SetClockForTesting([] { return platform::vb::SerialFromCivil(2026, 7, 15, 12); });
  // Input 1 counts on; input 2 has no factor; input 3 was reset.
  tolv_.Eing[1] = Input(400, 2, 3);
  tolv_.Eing[2] = Input(0, 0, 3);
  tolv_.Eing[3] = Input(5000, 1, 1);
  EXPECT_EQ(Allgemein(0, 0, 0, true), 0);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"y001201x"}));
  EXPECT_EQ(werte_[0], 1784116800 - 1);  // 15.07.2026 12:00:00 less one second
  EXPECT_EQ(werte_[1], 1000);
  EXPECT_EQ(tolv_.Eing[1].ZStandAlt, 400);
  EXPECT_EQ(tolv_.Eing[1].ImpDiff, 600);
  EXPECT_DOUBLE_EQ(tolv_.Eing[1].PMom, 900);  // 600 / 2 x 3
  EXPECT_EQ(tolv_.Eing[2].ImpDiff, 2000);
  EXPECT_EQ(tolv_.Eing[2].PMom, 0);
  EXPECT_EQ(tolv_.Eing[3].ImpDiff, 3000 - 5000);
  EXPECT_EQ(tolv_.Eing[3].PMom, 0);

  // Without the update switch the inputs stay.
  EXPECT_EQ(Allgemein(0, 0), 0);
  EXPECT_EQ(tolv_.Eing[1].ZStandAlt, 400);
}

TEST_F(RecordReadsTest, RefusedAnswersStoreNothing) {
  Serve();
  const std::vector<int32_t> before = werte_;
  std::string antwort = "1";
  // Older firmware: an answer for another slot.
  module_->faults().Push(Fault::Of(FaultKind::kOtherAddress));
  EXPECT_EQ(Brask_LeseSatz(unused_port_, tcp_, tolv_, 150, 0, werte_, antwort, false), -1);
  // Block firmware: the same gives -3.
  tolv_.SlaveVersion = "3.10";
  module_->faults().Push(Fault::Of(FaultKind::kOtherAddress));
  EXPECT_EQ(Brask_LeseSatz(unused_port_, tcp_, tolv_, 150, 0, werte_, antwort, false), -3);
  EXPECT_EQ(werte_, before);
  EXPECT_EQ(antwort, "1");
  tolv_.SlaveVersion = "2.5";

  // Five fields, although the transport succeeded.
  module_->SetAnswer("06", {"7", "1700000000", "5"});
  EXPECT_EQ(Allgemein(0, 7), -1);
  // A value past the Long range refuses the whole answer, so nothing of it is kept.
  module_->SetAnswer("06", {"7", "1700000000", "12", "99999999999", "5"});
  EXPECT_EQ(Allgemein(0, 7), kRecordValuePastLong);
  module_->SetAnswer("B6", {"7", "1", "1700000000", "12", "99999999999", "1700000500", "1", "2"});
  tolv_.SlaveVersion = "3.10";
  EXPECT_EQ(Allgemein(0, 7), kRecordValuePastLong);
  EXPECT_EQ(werte_, before);
  EXPECT_EQ(tolv_.BlockTm, 0);
}

TEST_F(RecordReadsTest, BlocksAlternateAndFormTheTrendOnceBothAreNear) {
  Serve();
  tolv_.SlaveVersion = "3.10";
  tolv_.Eing[1] = Input(0, 1, 2);
  tolv_.Eing[2] = Input(0, 4, 2, 1);
  EXPECT_EQ(Allgemein(0, 5), 0);  // "B6": the period's energy
  EXPECT_EQ(tolv_.BlockTm, 1700000120);
  EXPECT_DOUBLE_EQ(tolv_.Eing[1].ZStand, 0.75);  // 1.5 x 1 / 2
  EXPECT_DOUBLE_EQ(tolv_.Eing[2].ZStand, 6);     // 2.5 x 4 / 2 + 1
  EXPECT_EQ(tolv_.Eing[1].PTrend, -7);           // the other block is far
  EXPECT_EQ(werte_[0], kT0 + 5 * 900);
  EXPECT_EQ(werte_[3], 3005);

  EXPECT_EQ(Allgemein(0, 6), 0);  // "A6": the power
  EXPECT_EQ(tolv_.GeraetTm, 1700000180);
  EXPECT_DOUBLE_EQ(tolv_.Eing[1].PMom, 27);  // 1.5 x 36 x 1 / 2
  // 20 s of the period passed: 4 x (0.75 + 880 x 27 / 3600).
  EXPECT_DOUBLE_EQ(tolv_.Eing[1].PTrend, 29.4);

  EXPECT_EQ(Allgemein(0, 7), 0);
  EXPECT_EQ(Allgemein(0, 8), 0);
  EXPECT_EQ(Heard(),
            (std::vector<std::string>{"y0012B65x", "y0012A66x", "y0012B67x", "y0012A68x"}));
}

TEST_F(RecordReadsTest, BlockConversionsByNodeImpulseAndDistance) {
  peers::KeskV3Config config;
  config.address = "5102";
  Serve(config);
  tolv_.SlaveVersion = "3.10";
  tolv_.Eing[1] = Input(0, 1, 2);
  tolv_.Eing[2] = Input(0, 1, 0, 9);
  // A "B6" whose time lies 1000 s from GeraetTm: the energy is set, the trend stays.
  tolv_.GeraetTm = 1700000120 + 1000;
  EXPECT_EQ(Allgemein(0, 5), 0);
  EXPECT_DOUBLE_EQ(tolv_.Eing[1].ZStand, 0.75);
  EXPECT_DOUBLE_EQ(tolv_.Eing[2].ZStand, 2.5);  // impulse 0: the raw value
  EXPECT_EQ(tolv_.Eing[1].PTrend, -7);
  // "A6" of node 5102: the power four times over.
  tolv_.GeraetTm = 0;
  EXPECT_EQ(Allgemein(0, 6), 0);
  EXPECT_DOUBLE_EQ(tolv_.Eing[1].PMom, 4 * 27);
  EXPECT_DOUBLE_EQ(tolv_.Eing[2].PMom, 4 * 2.5);

  // A value list too short keeps what fits.
  werte_.assign(2, 0);
  EXPECT_EQ(Allgemein(0, 7), 0);
  EXPECT_EQ(werte_, (std::vector<int32_t>{static_cast<int32_t>(kT0 + 7 * 900), 1007}));
}

TEST_F(RecordReadsTest, ADeadDeviceIsTriedAgainAndCounted) {
  Serve();
  tolv_.VERBINDUNG = "MODEM TCP";  // a modem link: the pause between attempts
  tolv_.TmOutRead = 0.3;
  module_->faults().SetAlways(Fault::Of(FaultKind::kSilence));
  EXPECT_EQ(Allgemein(0, 7, 2), -1);
  EXPECT_EQ(Heard().size(), 3u);
  EXPECT_EQ(tolv_.AnzFehler, 3);
  EXPECT_EQ(tolv_.AnzSend, 3);

  // The single-attempt dispatch tries once.
  EXPECT_EQ(Einfach(0, 7), -1);
  EXPECT_EQ(Heard().size(), 4u);
}

TEST_F(RecordReadsTest, TheTypeTextChoosesTheFamily) {
  Serve();
  std::vector<std::string> log;  // Mandant 1450 logs through its table writer
  MandantNr = "1450";
  SetLogTabellenSchreiber([&log](std::string_view text) {
    log.emplace_back(text);
    return true;
  });
  struct Case {
    std::string type;
    int32_t slot;
    int32_t allgemein, einfach;
    size_t requests;  // to the Kesk module, by both dispatches
  };
  // Stations go to the station's current values, which this Kesk module does not answer.
  const Case cases[] = {
      {"Dupline", 7, -1, -1, 0},
      {"kesk", 7, 0, 0, 2},
      {"Brask", 7, 0, 0, 2},
      {"Kesk08 MB", 7, -4, 0, 2},
  };
  size_t heard = 0;
  for (const Case& c : cases) {
    tolv_.IERTyp = c.type;
    EXPECT_EQ(Allgemein(0, c.slot), c.allgemein) << c.type;
    EXPECT_EQ(Einfach(0, c.slot), c.einfach) << c.type << " " << c.slot;
    heard += c.requests;
    EXPECT_EQ(Heard().size(), heard) << c.type;
  }
  SetLogTabellenSchreiber(nullptr);
}

// A station's current values through both dispatches: "MB" in the type makes the general
// dispatch read a station, the single one only for slot 0 and beside a Kesk block read.
TEST(RecordReadsStationTest, StationsAreReadThroughTheirCurrentValues) {
  testing::QuelmStationPeer peer;
  ASSERT_TRUE(peer.connected());
  peer.station().SetCounters(1404298800, {1000, 1010, 1020, 1030});
  TolvTyp& station = peer.collector();
  station.AnzEing = 4;
  for (const char* type : {"Quelm", "ModBox"}) {
    station.IERTyp = type;
    std::vector<int32_t> werte;
    EXPECT_EQ(Tolv_LesePosAllgemein(peer.comm(), peer.tcp(), station, 0, 7, werte, 1, false), 0)
        << type << " " << LetzterFehler;
    ASSERT_GE(werte.size(), 5u) << type;
    EXPECT_EQ(werte[1], 1000);
    EXPECT_EQ(werte[4], 1030);
    werte.clear();
    EXPECT_EQ(Tolv_LesePosEinfach(peer.comm(), peer.tcp(), station, 0, 0, werte, 1), 0) << type;
    EXPECT_EQ(station.MsgSend, "y0012A0;0;3;;x");
  }
  ResetDevicesState();
  ResetFoundationState();
}

// A Tolv logger's record through the same dispatch.
TEST(RecordReadsTolvTest, ATolvRecordComesThroughFunctionNine) {
  peers::TolvLoggerConfig config;
  config.inputs = 8;
  config.peak_ring = {kT0, kT0 + 900, kT0 + 1800};
  auto logger = std::make_shared<peers::TolvLogger>(config);
  peers::PeerServer server;
  const int port = server.ServeOnTcp(logger);
  server.Start();
  platform::net::Winsock tcp;
  ASSERT_TRUE(testing::ConnectOnLoopback(tcp, port));
  platform::serial::PosixSerialPort unused("/dev/null");
  TolvTyp tolv;
  tolv.KNOTENADR = "0012";
  tolv.IERTyp = "Tolv";
  tolv.VERBINDUNG = "TCP";
  tolv.TmOutRead = 1;
  tolv.Eing[2].ZStandAkt = 5;
  std::vector<int32_t> werte(3, 0);
  EXPECT_EQ(Tolv_LesePosAllgemein(unused, tcp, tolv, 0, 2, werte, 2, true), 0);
  EXPECT_EQ(logger->DataHeard(9), (std::vector<std::string>{"2"}));
  EXPECT_EQ(werte[0], kT0 + 900);
  EXPECT_EQ(werte[2], 2001);
  EXPECT_EQ(tolv.Eing[2].ZStandAlt, 5);
  EXPECT_EQ(tolv.Eing[2].ZStandAkt, 2001);
  tcp.Close();
  server.Stop();
  ResetDevicesState();
}

// A logger counter past the Long range refuses the whole record with a log line naming its
// field; no input takes a value of it.
TEST(RecordReadsTolvTest, ATolvValuePastTheLongRangeRefusesTheRecord) {
  peers::TolvLoggerConfig config;
  config.inputs = 8;
  config.peak_ring = {kT0, kT0 + 900, kT0 + 1800};
  config.first_counters = {{3, 9'999'999'000}};
  auto logger = std::make_shared<peers::TolvLogger>(config);
  peers::PeerServer server;
  const int port = server.ServeOnTcp(logger);
  server.Start();
  platform::net::Winsock tcp;
  ASSERT_TRUE(testing::ConnectOnLoopback(tcp, port));
  platform::serial::PosixSerialPort unused("/dev/null");
  TolvTyp tolv;
  tolv.iername = "T0012";
  tolv.KNOTENADR = "0012";
  tolv.IERTyp = "Tolv";
  tolv.VERBINDUNG = "TCP";
  tolv.TmOutRead = 1;
  tolv.Eing[1].ZStandAkt = 5;
  std::vector<int32_t> werte(9, -7);
  {
    testing::CaughtLogLines log;
    EXPECT_EQ(Tolv_LesePosAllgemein(unused, tcp, tolv, 0, 2, werte, 2, true), kRecordValuePastLong);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"Fehler Tolv_ZaehlerwerteZerlegen T0012 : "
                                                     "Überlauf in Feld 3 : 9999999001"}));
  }
  EXPECT_EQ(tolv.Eing[1].ZStandAkt, 5);
  EXPECT_EQ(tolv.Eing[1].ZStandAlt, 0);
  EXPECT_EQ(werte, std::vector<int32_t>(9, -7));
  tcp.Close();
  server.Stop();
  ResetDevicesState();
  ResetFoundationState();
}

}  // namespace
}  // namespace orvo
