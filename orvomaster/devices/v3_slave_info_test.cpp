#include "orvomaster/devices/v3_slave_info.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/open_peer_line.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"
#include "platform/ui/testing/snapshot.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;

constexpr int64_t kNow = 1784116800;  // 15.07.2026 12:00:00, the clock of these tests

// A peak ring of `size` records every 900 s up to `newest` (time kNow - 600), the slots after
// it older still, except that the first `empty` slots after the newest were never written.
std::vector<int64_t> Ring(int size, int newest, int empty = 0) {
  std::vector<int64_t> ring(size);
  for (int back = 0; back < size; ++back) {
    ring[((newest - 1 - back) % size + size) % size] = kNow - 600 - back * 900;
  }
  for (int i = 1; i <= empty; ++i) ring[(newest - 1 + i) % size] = 0;
  return ring;
}

// A Kesk V3 module on loopback TCP (or a pseudo-terminal), the record of the collector that
// reads it, and an offscreen protocol grid with its header row.
class V3SlaveInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto start = std::chrono::steady_clock::now();
    platform::vb::SetClockForTesting([start] {
      const std::chrono::duration<double> real = std::chrono::steady_clock::now() - start;
      return platform::vb::VbDate{platform::vb::SerialFromCivil(2026, 7, 15, 12).serial +
                                  real.count() / 86400};
    });
    MandantSuffix = "1450";
    grid_.SetCols(2);
    grid_.SetRows(1);
    grid_.SetFixedRows(1);
  }
  void TearDown() override {
    tcp_.Close();
    if (line_) ComPortSchliessen(line_->port());
    server_.Stop();
    platform::vb::ResetClock();
    ResetDevicesState();
    ResetFoundationState();
  }
  // Serves `config` over TCP, or on a pseudo-terminal with `serial`.
  void Serve(peers::KeskV3Config config, bool serial = false) {
    if (config.peak_ring.empty()) config.peak_ring = Ring(100, 40);
    if (config.analog19.empty()) config.analog19 = {"7", "8", "9", "10"};
    if (config.analog59.empty()) config.analog59 = {"17", "18", "19", "20"};
    if (config.clock == 1'700'000'000) config.clock = kNow - 30;
    module_ = std::make_shared<peers::KeskV3Module>(config);
    if (serial) {
      line_ = std::make_unique<testing::PeerSerialLine>(module_);
      ASSERT_TRUE(testing::OpenPeerLine(*line_));
      tolv_.VERBINDUNG = "V11";
      tolv_.TmOutSend = 2;
    } else {
      const int port = server_.ServeOnTcp(module_);
      server_.Start();
      ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port));
      tolv_.VERBINDUNG = "TCP";
    }
    tolv_.KNOTENADR = config.address;
    tolv_.IERTyp = "KeskV3";
    tolv_.TmOutRead = 1;
  }
  int16_t Read() {
    link_kind_ = -1;
    return GetSlaveInfo(line_ ? line_->port() : unused_port_, tcp_, tolv_, grid_, link_kind_);
  }
  std::string Row(int row) { return grid_.TextMatrix(row, 1); }

  peers::PeerServer server_;
  std::shared_ptr<peers::KeskV3Module> module_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  platform::net::Winsock tcp_;
  platform::serial::PosixSerialPort unused_port_{"/dev/null"};
  platform::ui::FlexGrid grid_;
  TolvTyp tolv_;
  int16_t link_kind_ = -1;
};

TEST_F(V3SlaveInfoTest, FormBOverTcpGivesTheRingsAndTheAnalogValues) {
  peers::KeskV3Config config;
  config.analog_inputs = 2;
  config.start_time = 1'600'000'000;
  Serve(config);
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(link_kind_, 1);
  EXPECT_EQ(tolv_.SlaveVersion, "3,10");  // the record reads turn its point into a comma
  EXPECT_EQ(tolv_.KNOTENADR.str(), "0123");
  EXPECT_EQ(tolv_.AnalogEingaenge, 2);
  EXPECT_EQ(tolv_.AnzEing, 4 + 2);
  EXPECT_EQ(tolv_.AnzPeak, 100);
  EXPECT_EQ(tolv_.Uhrzeit, kNow - 30);
  EXPECT_GE(tolv_.TimeDiff, 30);
  EXPECT_LE(tolv_.TimeDiff, 32);
  EXPECT_EQ(tolv_.PeakAktSpeicherPlatz, 40);
  EXPECT_EQ(tolv_.PeakAktSpeicherPlatzTm, kNow - 600);
  EXPECT_EQ(tolv_.StartZeit, 1'600'000'000);
  EXPECT_EQ(tolv_.AnzMinuten, 0);
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatz, 41);
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatzTm, kNow - 600 - 99 * 900);
  EXPECT_EQ(tolv_.Eing[6].AnalogWert19, 7);
  EXPECT_EQ(tolv_.Eing[7].AnalogWert19, 8);
  EXPECT_EQ(tolv_.Eing[6].AnalogWert59, 17);
  EXPECT_EQ(tolv_.Eing[8].AnalogWert19, 0);
  EXPECT_EQ(module_->RequestsHeard(),
            (std::vector<std::string>{"y012318x", "y0123B641x", "y145019x", "y145059x"}));
  EXPECT_EQ(grid_.Rows(), 1);
}

TEST_F(V3SlaveInfoTest, FormBOverASerialLineChoosesTheSerialLink) {
  peers::KeskV3Config config;
  config.address = "0201";
  config.firmware = "3.1";
  Serve(config, true);
  tolv_.TmOutRead = 0.5;
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(link_kind_, 0);
  EXPECT_EQ(tolv_.AnalogEingaenge, 4);  // node 201 has four, whatever field 11 says
  EXPECT_EQ(tolv_.AnzEing, 4 + 4);
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatz, 41);
}

TEST_F(V3SlaveInfoTest, FormAIsStoredByItsOwnLayout) {
  peers::KeskV3Config config;
  config.form = peers::KeskV3Form::kA;
  config.peak_ring = Ring(100, 100);
  Serve(config);
  tolv_.KNOTENADR = "123";
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(tolv_.SlaveVersion, "y1,92");
  EXPECT_EQ(tolv_.AnzEing, 4);
  EXPECT_EQ(tolv_.KNOTENADR.str(), "123 ");
  EXPECT_EQ(tolv_.Uhrzeit, kNow - 30);
  EXPECT_EQ(tolv_.PeakAktSpeicherPlatz, 100);
  // The newest record is in the last slot: the oldest is looked for in slot 1.
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatz, 1);
  EXPECT_EQ(module_->RequestsHeard()[1], "y0123061x");

  // Fourteen fields: up to field 12 stored, the missing field 15 ends with -2 and a row.
  module_->SetAnswer(
      "18", {"3", "123", "50", "0", "1700000000", "0", "0", "0", "1700000600", "0", "0", "7", "0"});
  tolv_.StartZeit = 99;
  EXPECT_EQ(Read(), -2);
  EXPECT_EQ(tolv_.PeakAktSpeicherPlatz, 7);
  EXPECT_EQ(tolv_.StartZeit, 99);
  ASSERT_EQ(grid_.Rows(), 2);
  EXPECT_EQ(grid_.TextMatrix(1, 0), "1450");
  EXPECT_EQ(Row(1).rfind("Fehler GetSlaveInfo : ", 0), 0u);
}

TEST_F(V3SlaveInfoTest, FormBFromTooFewFieldsOrAnotherAddressIsRefused) {
  Serve({});
  const std::vector<std::vector<std::string>> answers = {
      {"3.10", "3", "0123", "100", "1700000000", "0", "1700000600", "0"},  // 10 with head, check
      {"3.10", "3", "0124", "100", "1700000000", "0", "1700000600", "0", "41", "0", "0"},
  };
  for (const auto& answer : answers) {
    module_->SetAnswer("18", answer);
    EXPECT_EQ(Read(), -3);
    EXPECT_TRUE(tolv_.SlaveVersion.empty());
    EXPECT_EQ(tolv_.AnzPeak, 0);
  }
}

TEST_F(V3SlaveInfoTest, AnEmptyFrameIsAskedAgainInTheSecondForm) {
  peers::KeskV3Config config;
  config.empty_frame_first = true;
  Serve(config);
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(module_->RequestsHeard()[0], "y012318x");
  EXPECT_EQ(module_->RequestsHeard()[1], "y0123??x");
  EXPECT_EQ(tolv_.PeakAktSpeicherPlatz, 40);
}

TEST_F(V3SlaveInfoTest, ASilentDeviceLeavesThreeRows) {
  Serve({});
  module_->faults().SetAlways(Fault::Of(FaultKind::kSilence));
  EXPECT_EQ(Read(), -1);
  ASSERT_EQ(grid_.Rows(), 4);
  EXPECT_EQ(Row(1), " msg: ");
  EXPECT_EQ(Row(2).rfind("Fehler V3SendBefehl rc=-2  ErrorCode = Fehler Brask_SendBefehlTCP", 0),
            0u);
  EXPECT_EQ(Row(3), "Fehler V3SendBefehl :       y012318x       ");
  EXPECT_EQ(grid_.TextMatrix(3, 0).substr(0, 10), "15.07.2026");

  // The grid as the operator sees it.
  grid_.SetColWidth(0, 2600);
  grid_.SetColWidth(1, 9000);
  grid_.resize(800, 100);
  EXPECT_FALSE(platform::ui::testing::SaveSnapshot(grid_, "v3_slave_info_rows").empty());
}

TEST_F(V3SlaveInfoTest, AKeskV4ClockCountsFrom1980) {
  struct Case {
    int64_t raw;
    Tm uhrzeit;
  };
  const Case cases[] = {
      {1'000'000'000, 1'315'536'400},  // 09.09.2011 01:46:40 in summer time
      // 26.03.2011 12:00:00 lies before that year's switch; the same raw value read as a time
      // of 2001 (26.03.2001) would lie after it.
      {985'608'000, 1'301'140'800},
  };
  for (const Case& c : cases) {
    peers::KeskV3Config config;
    config.clock = c.raw;
    tcp_.Close();
    server_.Stop();
    Serve(config);
    tolv_.IERTyp = "KeskV4";
    Read();
    EXPECT_EQ(tolv_.Uhrzeit, c.uhrzeit) << c.raw;
    EXPECT_EQ(tolv_.TimeDiff, kNow - c.raw) << c.raw;
  }
}

TEST_F(V3SlaveInfoTest, TheFirmwareAndNodeDecideTheAnalogInputs) {
  struct Case {
    std::string firmware, address;
    int field11;
    int16_t analog;
  };
  const Case cases[] = {
      {"2.2", "0123", 3, 0},        // below 2.3
      {"3.1", "0123", 3, 3},        // field 11
      {"2.30 beta", "0123", 3, 0},  // 2.3 by its point, but no number by the German reading
      {"3.1", "0201", 0, 4},        // node 201
  };
  for (const Case& c : cases) {
    peers::KeskV3Config config;
    config.firmware = c.firmware;
    config.address = c.address;
    config.analog_inputs = c.field11;
    tcp_.Close();
    server_.Stop();
    tolv_ = TolvTyp();
    Serve(config);
    EXPECT_EQ(Read(), 0) << c.firmware;
    EXPECT_EQ(tolv_.AnalogEingaenge, c.analog) << c.firmware << " " << c.address;
    EXPECT_EQ(tolv_.AnzEing, 4 + c.analog) << c.firmware;
  }
}

TEST_F(V3SlaveInfoTest, TheMinuteRingOfNode1101AndAnEmptyOldestSlot) {
  peers::KeskV3Config config;
  config.address = "1101";
  config.clock = kNow - 7320;  // 2 h 2 min behind: minute slot 2, so slot 3 is read
  config.peak_ring = Ring(100, 30, 70);
  config.minute_ring = std::vector<int64_t>(60, 0);
  config.minute_ring[2] = kNow - 120;
  Serve(config);
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(tolv_.AnzMinuten, 60);
  EXPECT_EQ(tolv_.MinAktSpeicherPlatz, 2);
  EXPECT_EQ(tolv_.MinAktSpeicherPlatzTm, 7320);
  EXPECT_EQ(tolv_.MinDatenVonSpeicherPlatz, 3);
  EXPECT_EQ(tolv_.MinDatenVonSpeicherPlatzTm, kNow - 120);
  // Slot 31 after the newest was never written: the oldest record is slot 1's.
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatz, 1);
  EXPECT_EQ(tolv_.PeakDatenVonSpeicherPlatzTm, kNow - 600 - 29 * 900);
  EXPECT_EQ(module_->RequestsHeard()[1], "y1101193x");
}

TEST_F(V3SlaveInfoTest, FailedPeakReadsAndInputsPastTheRecord) {
  peers::KeskV3Config config;
  config.inputs = 149;
  config.analog_inputs = 2;
  Serve(config);
  // Analog values would go to inputs 151 and 152: a row, nothing written, the reading done.
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(tolv_.AnzEing, 151);
  ASSERT_EQ(grid_.Rows(), 2);  // the fault ends the analog step before request 59
  EXPECT_EQ(Row(1).rfind("Fehler GetSlaveInfo : ", 0), 0u);
  EXPECT_EQ(tolv_.Eing[150].AnalogWert19, 0);

  module_->faults().Push(Fault::Of(FaultKind::kNone));
  module_->faults().SetAlways(Fault::Of(FaultKind::kSilence));
  tolv_.TmOutRead = 0.3;
  EXPECT_EQ(Read(), -5);
}

}  // namespace
}  // namespace orvo
