// The station M-Bus job against a simulated Quelm station on loopback TCP and on a
// pseudo-terminal, with the built four-channel control decoding what it fetched and SQLite
// tables keeping it. The link is opened and closed through the seam, as the program's
// acquisition floor does it; the job's waits advance the program's clock instead of passing.
#include "orvomaster/mbus/station_read_job.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/state.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "orvomaster/mbus/station_tables.h"
#include "orvomaster/mbus/testing/mbus_control_registry.h"
#include "platform/ui/event_pump.h"
#include "platform/vb/dates.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using namespace std::chrono_literals;
namespace vb = platform::vb;

// Frames of real meters that the station hands over, one per channel.
const char* const kFrames[] = {"ELS_Elster-F96-Plus",
                               "EMU_EMU-Professional-375-M-Bus",
                               "SBC_Saia-Burgess-ALE3",
                               "abb_f95",
                               "allmess_cf50",
                               "amt_calec_mb",
                               "els_falcon",
                               "itron_cf_51",
                               "kamstrup_382_005",
                               "minol_minocal_c2",
                               "sen_pollutherm",
                               "siemens_wfh21"};

class StationReadJobTest : public ::testing::Test {
 protected:
  explicit StationReadJobTest(const std::string& node = "4711") {
    ResetMBusState();
    // The program's clock runs with the real time; the job's own waits (20 ms and more)
    // advance it at once, while the link's short read pauses pass for real.
    const auto started = std::chrono::steady_clock::now();
    platform::vb::SetClockForTesting([this, started] {
      const std::chrono::duration<double, std::milli> real =
          std::chrono::steady_clock::now() - started;
      return vb::VbDate{kStart + (slept_ms_ + real.count()) / 86400000.0};
    });
    platform::ui::SetSleepForTesting([this](int32_t ms) {
      if (ms < 20) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms, 0)));
        return;
      }
      sleeps_.push_back(ms);
      slept_ms_ += ms;
    });
    peers::V2StationConfig config;
    config.family = peers::V2Family::kQuelm;
    config.address = node;
    station_ = std::make_shared<peers::V2Station>(config);
    port_ = server_.ServeOnTcp(station_);
    server_.Start();
    tolv_.iername = "Z" + node;
    tolv_.KNOTENADR = node;
    tolv_.IERTyp = "Quelm";
    tolv_.VERBINDUNG = "TCP/IP";
    tolv_.Status = "Close ";
    tolv_.TmOutRead = 0.3;
    tolv_.TmOutSend = 2;
    StationLink.ADO_Tolv_Connect = [this](TolvTyp& t, platform::net::Winsock& tcp,
                                          platform::serial::SerialPort& comm, StatusLabel&) {
      ++connects_;
      if (refuse_connects_ > 0) {
        --refuse_connects_;
        t.Status = "Fehler";
        return vb::Variant(int32_t{-1});
      }
      if (t.VERBINDUNG == "TCP/IP") {
        if (tcp.State() != platform::net::Winsock::sckConnected &&
            !testing::ConnectOnLoopback(tcp, port_)) {
          return vb::Variant(int32_t{-1});
        }
      } else if (!comm.PortOpen()) {
        comm.SetPortOpen(true);
      }
      t.Status = "Ok";
      return vb::Variant(int32_t{0});
    };
    StationLink.ADO_Tolv_Close = [this](TolvTyp& t, platform::net::Winsock& tcp,
                                        platform::serial::SerialPort&, StatusLabel&) {
      ++closes_;
      tcp.Close();
      t.Status = "Close ";
      return int32_t{0};
    };
    std::vector<TolvTyp> liste(2);
    liste[1] = tolv_;
    Quelm_MBusTabelle_ErzeugenADO(liste);
    basis_.Basis(
        {"INSERT INTO zaehler (LZNR, ZNAME, MB_Id, ZQuelle, EingNr) VALUES (17, "
         "'Wärme', '44493951', 'Z" +
         node + "', 129)"});
  }
  ~StationReadJobTest() override {
    tcp_.Close();
    server_.Stop();
    StationLink = {};
    platform::ui::SetSleepForTesting(nullptr);
    platform::vb::SetClockForTesting(nullptr);
    ResetMBusState();
  }

  // The station's M-Bus side with one channel per frame name ("" empty, "-" silent).
  void Channels(const std::vector<std::string>& names, const std::string& feld2 = "1") {
    peers::QuelmMBusState mbus;
    mbus.channel_count = std::to_string(names.size());
    mbus.feld2 = feld2;
    long long time = kStationTime;
    for (const std::string& name : names) {
      peers::QuelmMBusChannel c;
      if (name == "-") c.silent = true;
      if (!name.empty() && name != "-") {
        c.station_time = time++;
        c.telegram = testing::MBusFrameHex(name);
      }
      mbus.channels.push_back(c);
    }
    station_->SetMBus(mbus);
  }
  int16_t Job() {
    return Quelm_MBus_LetzteAuslesungStation(rohdaten, tcp_, comm_.port(), tolv_, label_);
  }
  // The requests heard, by their command text after the node.
  std::vector<std::string> Heard() {
    std::vector<std::string> bodies;
    for (const std::string& frame : station_->RequestsHeard()) {
      bodies.push_back(frame.substr(5, frame.size() - 6));
    }
    return bodies;
  }
  std::vector<std::string> Rows() {
    return RawRows(rohdaten, "SELECT KanalNr, MB_Id, lznr, MB_TmRead, Anz FROM " + tolv_.iername +
                                 "_MB ORDER BY nr");
  }

  static constexpr double kStart = 46366.0;  // 10.12.2026
  static constexpr long long kStationTime = 1100000000;
  static constexpr int32_t kTm = kStationTime + 315532800;

  MeterBasis basis_{"001"};
  testing::MBusControlRegistry registry_;
  std::shared_ptr<peers::V2Station> station_;
  peers::PeerServer server_;
  int port_ = 0;
  platform::net::Winsock tcp_;
  testing::PeerSerialLine comm_{std::make_shared<peers::V2Station>(peers::V2StationConfig{})};
  TolvTyp tolv_;
  PlainStatusLabel label_;
  std::vector<int32_t> sleeps_;
  double slept_ms_ = 0;
  int connects_ = 0;
  int closes_ = 0;
  int refuse_connects_ = 0;
};

// Two meters, an empty channel and a silent one: two rows with the station's read times, the
// index list of the known meter, the link closed again. The empty channel uses up the shared
// attempts, so the silent one is asked once (twice, 20 ms apart, inside its request).
TEST_F(StationReadJobTest, FourChannelsGiveTwoRowsAndTheMetersIndexList) {
  Channels({"ELS_Elster-F96-Plus", "EMU_EMU-Professional-375-M-Bus", "", "-"});
  EXPECT_EQ(Job(), 2) << LetzterFehler;
  EXPECT_EQ(Rows(), (std::vector<std::string>{"1|44493951|17|" + std::to_string(kTm) + "|1",
                                              "2|32629|0|" + std::to_string(kTm + 1) + "|1"}));
  EXPECT_GT(std::stoi(RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe WHERE Lznr = 17")[0]),
            0);
  EXPECT_EQ(Heard(),
            (std::vector<std::string>{"M0;M3;;", "M0;M4;0;;", "M0;M4;1;;", "M0;M4;2;;", "M0;M4;2;;",
                                      "M0;M4;2;;", "M0;M4;3;;", "M0;M4;3;;"}));
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{20}));
  EXPECT_EQ(connects_, 1);
  EXPECT_EQ(closes_, 1);
  // A link open before the job stays open; a second run adds two rows and no index row.
  const std::string index_rows = RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe")[0];
  tolv_.Status = "Ok";
  ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port_));
  EXPECT_EQ(Job(), 2);
  EXPECT_EQ(closes_, 1);
  EXPECT_EQ(Rows().size(), 4u);
  EXPECT_EQ(RawRows(adobasis, "SELECT Count(*) FROM MB_IndexListe")[0], index_rows);
}

TEST_F(StationReadJobTest, WithoutLinkOrTelegramsTheJobMakesTwoAttempts) {
  // Feld2 0: no channel is asked; the second read is empty too.
  Channels({"ELS_Elster-F96-Plus"}, "0");
  EXPECT_EQ(Job(), -3);
  EXPECT_EQ(Heard(), (std::vector<std::string>{"M0;M3;;", "M0;M3;;"}));
  EXPECT_EQ(closes_, 1);
  // No link: two connects 5 s apart, nothing asked.
  tcp_.Close();
  refuse_connects_ = 2;
  EXPECT_EQ(Job(), -1);
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{5000, 5000}));
  EXPECT_EQ(connects_, 4);
  EXPECT_EQ(Heard().size(), 2u);
  // A first read without telegrams, then no link: -2.
  tcp_.Close();
  tolv_.Status = "Close ";
  station_->faults().Push(peers::Fault::Of(peers::FaultKind::kDrop));
  refuse_connects_ = 0;
  Channels({"ELS_Elster-F96-Plus"}, "0");
  StationLink.ADO_Tolv_Connect = [this, first = true](TolvTyp& t, platform::net::Winsock& tcp,
                                                      platform::serial::SerialPort&,
                                                      StatusLabel&) mutable {
    if (!first) return vb::Variant(int32_t{-1});
    first = false;
    t.Status = "Ok";
    return vb::Variant(int32_t{testing::ConnectOnLoopback(tcp, port_) ? 0 : -1});
  };
  EXPECT_EQ(Job(), -2);
  EXPECT_TRUE(Rows().empty());
}

// "FEHLER", a bad check field and a dropped connection each cost one request; the channel
// is asked again and its telegram stored. A fraction of a second in the station time is
// rounded half to even.
TEST_F(StationReadJobTest, FaultyAnswersAreAskedAgain) {
  Channels({"ELS_Elster-F96-Plus", "EMU_EMU-Professional-375-M-Bus"});
  peers::QuelmMBusState mbus;
  mbus.channel_count = "2";
  mbus.channels = {{0, "1235.5", testing::MBusFrameHex("ELS_Elster-F96-Plus"), false},
                   {0, "1236.5", testing::MBusFrameHex("EMU_EMU-Professional-375-M-Bus"), false}};
  station_->SetMBus(mbus);
  station_->faults().Push(peers::Fault::Of(peers::FaultKind::kNone));  // M3
  station_->faults().Push(peers::Fault{peers::FaultKind::kErrorWord, 0ms, 3, "FEHLER", {}});
  station_->faults().Push(peers::Fault::Of(peers::FaultKind::kNone));
  station_->faults().Push(peers::Fault::Of(peers::FaultKind::kBadChecksum));
  EXPECT_EQ(Job(), 2) << label_.Caption();
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"1|44493951|17|315534036|1", "2|32629|0|315534036|1"}));
  EXPECT_EQ(sleeps_, (std::vector<int32_t>{20, 20}));
}

// Over the serial line the job reads the same.
TEST_F(StationReadJobTest, OverThePseudoTerminal) {
  testing::PeerSerialLine line(station_);
  tolv_.VERBINDUNG = "COM1";
  Channels({"ELS_Elster-F96-Plus", "", "EMU_EMU-Professional-375-M-Bus"});
  EXPECT_EQ(Quelm_MBus_LetzteAuslesungStation(rohdaten, tcp_, line.port(), tolv_, label_), 2)
      << LetzterFehler << " " << label_.Caption();
  EXPECT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[1].substr(0, 2), "3|");
}

class Station9001Test : public StationReadJobTest {
 protected:
  Station9001Test() : StationReadJobTest("9001") {}
};

// Station 9001 counts its inputs from 141: channels 11 and 12 lie beyond input 150 and are
// read all the same, labelled without a meter name.
TEST_F(Station9001Test, TwelveChannelsAreStored) {
  tolv_.Eing[150].Zname = "Letzter";
  Channels(std::vector<std::string>(std::begin(kFrames), std::end(kFrames)));
  EXPECT_EQ(Job(), 12) << LetzterFehler;
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), 12u);
  EXPECT_EQ(rows[11].substr(0, 3), "12|");
}

// The read-dates path: only M-Bus inputs with a meter are asked; the meter gets its read time
// and the report marks a read older than 4000 s.
TEST_F(StationReadJobTest, TheReadDatesReportMarksOldReads) {
  tolv_.HS_Datei[5].HS_EingOffset = 128;
  tolv_.Eing[129].SchnittstellenNr = 2;
  tolv_.Eing[129].lznr = 17;
  tolv_.Eing[130].SchnittstellenNr = 2;
  tolv_.Eing[130].lznr = 18;
  tolv_.Eing[131].lznr = 19;  // no M-Bus input
  // The clock stands at a whole second, so that 4000 s stay 4000 s.
  platform::vb::SetClockForTesting([] { return vb::VbDate{kStart}; });
  const int32_t now = DateToTm(vb::Variant(vb::Now()), false);
  peers::QuelmMBusState mbus;
  mbus.channel_count = "3";
  mbus.channels = {
      {now - 4000 - 315532800, "", testing::MBusFrameHex("ELS_Elster-F96-Plus"), false},
      {now - 4001 - 315532800, "", testing::MBusFrameHex("abb_f95"), false},
      {1, "", testing::MBusFrameHex("abb_f95"), false}};
  station_->SetMBus(mbus);
  ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port_));
  tolv_.Status = "Ok";
  Quelm_MBusKonfig konfig;
  ASSERT_EQ(Quelm_MBus_KonfigurationLesen(tcp_, comm_.port(), tolv_, konfig), 0);
  EXPECT_EQ(konfig.AnzKanaele, 3);
  EXPECT_EQ(konfig.EingOffset, 7);
  std::string bericht;
  Quelm_MBus_LetzteAuslesungDatumLesen(tcp_, comm_.port(), tolv_, konfig, label_, bericht);
  int32_t a = now - 4000;
  int32_t b = now - 4001;
  EXPECT_EQ(bericht, " MBus last Read Eing 01 am " + vb::CStr(TmToDate(a)) + "\r******* " +
                         " MBus last Read Eing 02 am " + vb::CStr(TmToDate(b)) + "\r");
  EXPECT_EQ(RawRows(adobasis, "SELECT MB_LastRead FROM zaehler WHERE LZNR = 17")[0],
            std::to_string(now - 4000));
  EXPECT_EQ(RawRows(rohdaten, "SELECT KanalNr, lznr, Anz FROM Z4711_MB ORDER BY nr"),
            (std::vector<std::string>{"0|17|1", "1|18|1"}));
  EXPECT_EQ(Heard().back(), "M0;M4;1;;");
}

}  // namespace
}  // namespace orvo
