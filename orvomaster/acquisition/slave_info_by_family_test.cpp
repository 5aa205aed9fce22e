/*
 * Drives Tolv_GetSlaveInfo against simulated devices and checks which family reader ran, what it
 * left in the record and what reached the detailed log and LetzterFehler. A Tolv logger answers on
 * a pseudo-terminal, a Kesk V3 module on a pseudo-terminal or a loopback TCP server, and stations
 * through QuelmStationPeer with G1 and G8 replies built by G1Fields and G8Fields. The fixture sets
 * the clock to kNow and switches the detailed log on. After each test it closes every link before
 * resetting the program state, so no peer outlives its test. Requests heard by the peers show
 * which commands each family sent.
 */
#include "orvomaster/acquisition/slave_info_by_family.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/open_peer_line.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/vb/dates.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

namespace vb = platform::vb;
using peers::Fault;
using peers::FaultKind;

// SetUp sets the program clock to this same moment, so the ring and the station clock below are
// counted back from it.
constexpr int64_t kNow = 1784116800;  // 15.07.2026 12:00:00, the clock of these tests

// A G1 answer after the address (answer field i is element i - 1), `count` fields: the
// station clock (field 1) kNow in standard time since 1980, summer flag "1" (field 11).
std::vector<std::string> G1Fields(int count) {
  std::vector<std::string> fields(count, "0");
  // With the summer flag set the station sends standard time, one hour behind kNow, counted from
  // 1980 as the comment above says; the station test expects Uhrzeit kNow - 3600 from it.
  fields[0] = std::to_string(kNow - 3600 - 315532800);
  fields[10] = "1";
  return fields;
}

// A G8 answer: firmware "V3.1/2024", `outputs` and `inputs`, analog 4, device inputs 16.
std::vector<std::string> G8Fields(const std::string& outputs, const std::string& inputs) {
  // Firmware sits in elements 6 and 7, which the station test reads back joined as V3.1/2024;
  // outputs and inputs are elements 9 and 10.
  return {"1",     "0",    "0", "0", "0", "0",  "V3.1", "2024", "0",
          outputs, inputs, "0", "4", "0", "16", "0",    "0",    "2"};
}

// A peak ring of `size` records every 900 s up to the slot `newest`.
std::vector<int64_t> Ring(int size, int newest) {
  std::vector<int64_t> ring(size);
  for (int back = 0; back < size; ++back) {
    // With size 100 and newest 40, back 0 lands in index 39 at kNow - 600 and back 40 wraps to
    // index 99 at kNow - 36600; adding size before the second modulo keeps the C++ remainder of a
    // negative number in range.
    ring[((newest - 1 - back) % size + size) % size] = kNow - 600 - back * 900;
  }
  return ring;
}

bool Has(const std::vector<std::string>& lines, const std::string& start) {
  // rfind from position 0 matches only at the start, so this is a prefix test.
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.rfind(start, 0) == 0; });
}

// The dispatch with the detailed log on, the clock at kNow and an offscreen diagnostic grid.
class SlaveInfoByFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::SetRunningClock(vb::VbDate{vb::SerialFromCivil(2026, 7, 15, 12).serial});
    // VB True in the first switch turns the detailed log on, which the log expectations here rely
    // on.
    LogSchalter[0] = -1;
    MandantSuffix = "1450";
    grid_.SetCols(2);
    grid_.SetRows(1);
    grid_.SetFixedRows(1);
  }
  void TearDown() override {
    DropLinks();
    vb::ResetClock();
    ResetAcquisitionState();
    ResetDevicesState();
    ResetFoundationState();
  }
  int32_t Read(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv) {
    return Tolv_GetSlaveInfo(comm, tcp, tolv, grid_, label_, link_kind_);
  }
  void DropLinks() {
    // The TCP client closes, then the serial port is closed before its line object is destroyed,
    // and the server is stopped before it is destroyed.
    tcp_.Close();
    if (line_) ComPortSchliessen(line_->port());
    line_.reset();
    if (server_) server_->Stop();
    server_.reset();
  }
  // A Kesk V3 module over TCP, or on a pseudo-terminal with `serial`, in place of the links
  // before; returns its record.
  TolvTyp ServeKesk(peers::KeskV3Config config, bool serial) {
    DropLinks();
    // A ring of 100 records whose newest is slot 40 at kNow - 600, giving the AnzPeak,
    // PeakAktSpeicherPlatz and its time that KeskModulesOverBothLinks expects.
    config.peak_ring = Ring(100, 40);
    config.analog19 = {"7", "8", "9", "10"};
    config.analog59 = {"17", "18", "19", "20"};
    config.clock = kNow - 30;
    kesk_ = std::make_shared<peers::KeskV3Module>(config);
    TolvTyp tolv;
    tolv.KNOTENADR = config.address;
    tolv.iername = "K" + config.address;
    tolv.IERTyp = "KeskV3";
    tolv.TmOutRead = 1;
    tolv.Status = "Ok";
    // A serial module is reached as V11 with a send timeout, a TCP one as TCP on a loopback
    // connection; the reading reports 0 or 1 in link_kind for these.
    if (serial) {
      line_ = std::make_unique<testing::PeerSerialLine>(kesk_);
      EXPECT_TRUE(testing::OpenPeerLine(*line_));
      tolv.VERBINDUNG = "V11";
      tolv.TmOutSend = 2;
    } else {
      server_ = std::make_unique<peers::PeerServer>();
      const int port = server_->ServeOnTcp(kesk_);
      server_->Start();
      EXPECT_TRUE(testing::ConnectOnLoopback(tcp_, port));
      tolv.VERBINDUNG = "TCP";
    }
    return tolv;
  }
  platform::serial::SerialPort& Comm() {
    // The pseudo-terminal's port when one is open, otherwise a port on /dev/null for readings that
    // go over TCP.
    return line_ ? static_cast<platform::serial::SerialPort&>(line_->port()) : unused_port_;
  }

  testing::CaughtLogLines log_;
  std::unique_ptr<peers::PeerServer> server_;
  std::shared_ptr<peers::KeskV3Module> kesk_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  platform::net::Winsock tcp_;
  platform::serial::PosixSerialPort unused_port_{"/dev/null"};
  platform::ui::FlexGrid grid_;
  PlainStatusLabel label_;
  // -1 matches neither link kind a Kesk reading sets, so a case can see it was written.
  int16_t link_kind_ = -1;
};

TEST_F(SlaveInfoByFamilyTest, TolvLoggerOnAPseudoTerminal) {
  auto logger = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{});
  line_ = std::make_unique<testing::PeerSerialLine>(logger);
  ASSERT_TRUE(testing::OpenPeerLine(*line_));
  TolvTyp tolv;
  tolv.KNOTENADR = "0012";
  tolv.iername = "Z-Tolv";  // a "Z" in the name: still only the Tolv reading runs
  tolv.IERTyp = "Tolv";
  tolv.VERBINDUNG = "V11";
  tolv.Status = "Ok";
  tolv.TmOutRead = 0.5;
  // The record's Databox_id is 0, so the reading takes this one.
  AktDataboxId = 4711;

  ASSERT_EQ(Read(Comm(), tcp_, tolv), 0) << LetzterFehler;
  EXPECT_EQ(tolv.Databox_id, 4711);
  EXPECT_EQ(tolv.Seriennummer, "4711");
  EXPECT_EQ(tolv.PeakAktSpeicherPlatz, logger->CurrentSlot(0));
  EXPECT_EQ(grid_.TextMatrix(grid_.Rows() - 1, 1), "Z-Tolv Lese Slaveinfo kurz");
  EXPECT_TRUE(logger->DataHeard(18).empty());
  EXPECT_FALSE(Has(log_.lines(), "FEHLER"));

  // A logger gone silent: the short information fails twice, and the result is logged.
  logger->faults().SetAlways(Fault::Of(FaultKind::kSilence));
  tolv.Databox_id = 12;  // a record's own databox stays
  // -2 is the logger reader's own result, passed on unchanged and logged with the FEHLER Tolv
  // line.
  EXPECT_EQ(Read(Comm(), tcp_, tolv), -2);
  EXPECT_EQ(tolv.Databox_id, 12);
  EXPECT_TRUE(Has(log_.lines(), "FEHLER Tolv Tolv_GetSlaveInfo rc = -2  "));

  // Node 2232 counts as read all the same.
  log_.clear();
  tolv.KNOTENADR = "2232";
  EXPECT_EQ(Read(Comm(), tcp_, tolv), 0);
  // The grid's row 1 shows the reader setting its result to 0 for this node, and no failure is
  // logged.
  EXPECT_EQ(grid_.TextMatrix(1, 1), "Setzte Slaveinfo = 0");
  EXPECT_FALSE(Has(log_.lines(), "FEHLER"));
}

TEST_F(SlaveInfoByFamilyTest, KeskModulesOverBothLinks) {
  struct Case {
    const char* name;
    peers::KeskV3Form form;
    bool serial;
    bool empty_frame_first;
    int16_t link_kind;
  };
  const Case cases[] = {
      {"form B over TCP", peers::KeskV3Form::kB, false, false, 1},
      {"form A over TCP", peers::KeskV3Form::kA, false, false, 1},
      {"form B on a serial line", peers::KeskV3Form::kB, true, false, 0},
      {"an empty frame first, then \"??\"", peers::KeskV3Form::kB, false, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    peers::KeskV3Config config;
    config.form = c.form;
    config.empty_frame_first = c.empty_frame_first;
    TolvTyp tolv = ServeKesk(config, c.serial);
    link_kind_ = -1;
    log_.clear();
    AktDataboxId = 815;
    EXPECT_EQ(Read(Comm(), tcp_, tolv), 0) << LetzterFehler;
    EXPECT_EQ(link_kind_, c.link_kind);
    EXPECT_EQ(tolv.Databox_id, 815);
    EXPECT_EQ(tolv.AnzPeak, 100);
    EXPECT_EQ(tolv.PeakAktSpeicherPlatz, 40);
    EXPECT_EQ(tolv.PeakAktSpeicherPlatzTm, kNow - 600);
    EXPECT_EQ(label_.Caption(), "K0123 Lese Slaveinfo");
    EXPECT_FALSE(Has(log_.lines(), "FEHLER")) << ::testing::PrintToString(log_.lines());
    // A Kesk module is no station: no station command is sent.
    for (const std::string& request : kesk_->RequestsHeard()) {
      // A KeskV3 type with a K name leaves the station branch out, so no G1 request reaches the
      // module.
      EXPECT_EQ(request.find("G1"), std::string::npos) << request;
    }
  }
}

TEST_F(SlaveInfoByFamilyTest, SilentKeskModuleIsLogged) {
  TolvTyp tolv = ServeKesk({}, false);
  kesk_->faults().SetAlways(Fault::Of(FaultKind::kSilence));
  // A silent module makes the V3 reader return -1, which the dispatch returns and logs after
  // keeping the data waiting on the connected TCP link in MsgRead.
  EXPECT_EQ(Read(Comm(), tcp_, tolv), -1);
  EXPECT_TRUE(Has(log_.lines(), "FEHLER Kesk/Brask Tolv_GetSlaveInfo rc = -1  "));
}

TEST_F(SlaveInfoByFamilyTest, StationReadsGeneralInformationAndBasicSettings) {
  testing::QuelmStationPeer peer;
  ASSERT_TRUE(peer.connected());
  // 37 G1 fields are enough for the general information; the failure case below uses 28, too few.
  peer.station().SetAnswer("G1", G1Fields(37));
  peer.station().SetAnswer("G8", G8Fields("8", "12"));
  TolvTyp& station = peer.collector();
  station.Status = "Fehler";
  AktDataboxId = 4711;

  ASSERT_EQ(Read(peer.comm(), peer.tcp(), station), 0) << LetzterFehler;
  EXPECT_EQ(station.Databox_id, 4711);
  // Status is set to Ok after the general information and comes back padded to six characters.
  EXPECT_EQ(station.Status.str(), "Ok    ");
  EXPECT_EQ(station.Uhrzeit, kNow - 3600);
  EXPECT_EQ(station.AnzEing, 12);
  EXPECT_EQ(station.Ausgaenge, 8);
  EXPECT_EQ(station.SlaveVersion, "V3.1/2024");
  // No memory-file information: one file all the same.
  EXPECT_EQ(station.HS_AnzDateien, 1);
  EXPECT_TRUE(Has(log_.lines(), "Quelm_HS_DateiInfo_Lesen Anz = 0"));
  EXPECT_EQ(LetzterFehler, "");
}

TEST_F(SlaveInfoByFamilyTest, StationFailuresNameTheMemoryFileResult) {
  struct Case {
    const char* name;
    int g1_fields;
    std::string g8_inputs;
    int32_t result;
    const char* status;
    const char* log_line;
    const char* fehler;
  };
  // General information failing gives -4 before Status is set, so Fehler stays; basic settings
  // failing leave the result the dispatch started with, -99, after Status became Ok.
  const Case cases[] = {
      // 30 fields with address and check are too few for the general information.
      // The station has no memory files: the texts carry that count, 0.
      {"general information fails", 28, "12", -4, "Fehler",
       "FEHLER Quelm Tolv_GetSlaveInfo rc = 0  ", "Fehler Quelm_Online lesen 0  "},
      // 200 inputs do not fit the record.
      {"basic settings fail", 37, "200", -99, "Ok    ",
       "FEHLER Quelm_GrundeinstellungLesen rc = -2  ",
       "Fehler Quelm_GrundeinstellungLesen. rc = -2  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_.clear();
    testing::QuelmStationPeer peer;
    ASSERT_TRUE(peer.connected());
    peer.station().SetAnswer("G1", G1Fields(c.g1_fields));
    peer.station().SetAnswer("G8", G8Fields("8", c.g8_inputs));
    TolvTyp& station = peer.collector();
    station.Status = "Fehler";
    EXPECT_EQ(Read(peer.comm(), peer.tcp(), station), c.result);
    EXPECT_EQ(station.Status.str(), c.status);
    EXPECT_TRUE(Has(log_.lines(), c.log_line)) << ::testing::PrintToString(log_.lines());
    // Only the start is compared, since LetzterFehler goes on with the reader's own text after the
    // two spaces.
    EXPECT_EQ(LetzterFehler.rfind(c.fehler, 0), 0u) << LetzterFehler;
  }
}

TEST_F(SlaveInfoByFamilyTest, TheStationsMemoryFilesAreAsked) {
  testing::QuelmStationPeer peer;
  ASSERT_TRUE(peer.connected());
  peer.station().SetAnswer("G1", G1Fields(37));
  peer.station().SetAnswer("G8", G8Fields("8", "12"));
  // File 4 with one record makes the station's memory-file request, g0, show among the requests
  // heard.
  peer.station().memory().SetFile(4, 2000);
  peer.station().memory().Add(4, 1'700'000'100, {1, 2});
  ASSERT_EQ(Read(peer.comm(), peer.tcp(), peer.collector()), 0) << LetzterFehler;
  const std::vector<std::string> heard = peer.station().RequestsHeard();
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](const std::string& request) {
    return request.find("g0") != std::string::npos;
  })) << ::testing::PrintToString(heard);
  EXPECT_TRUE(Has(log_.lines(), "Quelm_HS_DateiInfo_Lesen Anz = "))
      << ::testing::PrintToString(log_.lines());
}

TEST_F(SlaveInfoByFamilyTest, SlowStation4651KeepsItsLongerTimeOut) {
  // A peer that answers only after 3000 ms; node 4651 has TmOutRead raised to 5 before the general
  // information is asked, so the reading still succeeds.
  testing::QuelmStationPeer peer("4651", std::chrono::milliseconds(3000));
  ASSERT_TRUE(peer.connected());
  peer.station().SetAnswer("G1", G1Fields(37));
  peer.station().SetAnswer("G8", G8Fields("8", "12"));
  ASSERT_EQ(Read(peer.comm(), peer.tcp(), peer.collector()), 0) << LetzterFehler;
  EXPECT_EQ(peer.collector().TmOutRead, 5.0);
  EXPECT_EQ(peer.collector().AnzEing, 12);
}

TEST_F(SlaveInfoByFamilyTest, TypeAndNameChooseTheFamilies) {
  // A Kesk type on a station name reads the station only; "Kesk08 MB" on a plain name reads
  // the module first and then the station, whose result holds unless its basic settings fail.
  struct Case {
    const char* type;
    const char* name;
    std::string g8_inputs;
    bool asks_18;
    int32_t result;
  };
  // A Z name with a Kesk type reads only the station, so no 18 request; Kesk08 MB on a K name
  // reads the module, asking 18, then the station; with 200 inputs the basic settings fail and the
  // module's -1 is returned; Dupline matches no family and gives -99.
  const Case cases[] = {
      {"Kesk", "Z2519", "12", false, 0},
      {"Kesk08 MB", "K2519", "12", true, 0},
      {"Kesk08 MB", "K2519", "200", true, -1},  // the module's own failure stays
      {"Dupline", "D2519", "12", false, -99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.type) + " " + c.name + " " + c.g8_inputs);
    testing::QuelmStationPeer peer;
    ASSERT_TRUE(peer.connected());
    peer.station().SetAnswer("G1", G1Fields(37));
    peer.station().SetAnswer("G8", G8Fields("8", c.g8_inputs));
    TolvTyp& station = peer.collector();
    station.IERTyp = c.type;
    station.iername = c.name;
    EXPECT_EQ(Read(peer.comm(), peer.tcp(), station), c.result) << LetzterFehler;
    bool heard_18 = false, heard_g1 = false;
    for (const std::string& request : peer.station().RequestsHeard()) {
      heard_18 = heard_18 || request.find("18") != std::string::npos;
      heard_g1 = heard_g1 || request.find("G1") != std::string::npos;
    }
    EXPECT_EQ(heard_18, c.asks_18);
    // G1 is heard exactly when a station reading ran, which in these cases is every case but the
    // -99 one.
    EXPECT_EQ(heard_g1, c.result != -99);
  }
}

}  // namespace
}  // namespace orvo
