// The built program started as the scheduler starts it for one station: "orvomaster -M001
// -RZ4711" in the start folder of a new Mandant, with a simulated Quelm station on loopback
// TCP and the built four-channel control registered, offscreen and without an operator.
#include "orvomaster/program/program_start.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/station_tables.h"
#include "orvomaster/mbus/testing/mbus_control_registry.h"
#include "platform/text/codepage.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

extern char** environ;

namespace orvo {
namespace {

constexpr long long kStationTime = 1100000000;
constexpr int32_t kTm = kStationTime + 315532800;

// Mandant 001 with station Z4711 on the loopback port of the simulated station (IER row with
// its MODEM row "TCP"), the meter whose M-Bus ident is that of the Elster frame, and the
// station's M-Bus table. The program's connections are closed before it runs.
class StationStartTest : public ::testing::Test {
 protected:
  StationStartTest() {
    peers::V2StationConfig config;
    config.family = peers::V2Family::kQuelm;
    config.address = "4711";
    station_ = std::make_shared<peers::V2Station>(config);
    const int port = server_.ServeOnTcp(station_);
    server_.Start();
    basis_.Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
                  "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
                  "IERTyp, IP_POrt, TmOutRead, TmOutConnect) VALUES (7, 'Z4711', 4711, 'TCP', "
                  "'127.0.0.1', 16, 'Quelm', " +
                      std::to_string(port) + ", 0.3, 2)",
                  "INSERT INTO zaehler (LZNR, ZNAME, MB_Id, ZQuelle, EingNr) VALUES (17, "
                  "'Wärme', '44493951', 'Z4711', 129)"});
    std::vector<TolvTyp> liste(2);
    liste[1].iername = "Z4711";
    Quelm_MBusTabelle_ErzeugenADO(liste);
    adobasis.Close();
    rohdaten.Close();
    daoBasis.Close();
  }
  ~StationStartTest() override { server_.Stop(); }

  // The station's channels: a frame name, "" empty, "-" silent.
  void Channels(const std::vector<std::string>& names) {
    peers::QuelmMBusState mbus;
    mbus.channel_count = std::to_string(names.size());
    mbus.feld2 = "1";
    long long time = kStationTime;
    for (const std::string& name : names) {
      peers::QuelmMBusChannel c;
      c.silent = name == "-";
      if (!name.empty() && name != "-") {
        c.station_time = time++;
        c.telegram = testing::MBusFrameHex(name);
      }
      mbus.channels.push_back(c);
    }
    station_->SetMBus(mbus);
  }

  // Runs the program in the start folder with the words given; its exit status, or -1 when
  // it had not ended after a minute (then it is killed).
  int Run(std::vector<std::string> words) {
    std::string program = ORVOMASTER_PATH;
    std::vector<char*> argv{program.data()};
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_text{"QT_QPA_PLATFORM=offscreen"};
    for (char** e = environ; *e != nullptr; ++e) {
      if (std::string(*e).rfind("QT_QPA_PLATFORM=", 0) != 0) env_text.emplace_back(*e);
    }
    std::vector<char*> env;
    for (std::string& e : env_text) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), env.data()) != 0) return -2;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -3;
  }

  // Query results on a connection of the test's own.
  std::vector<std::string> Query(const std::string& file, const std::string& sql) {
    platform::db::Connection c;
    c.Open(MeterBasis::Jet(basis_ / file));
    return RawRows(c, sql);
  }
  std::vector<std::string> StationRows() {
    return Query("DB001/Rohdaten.mdb",
                 "SELECT KanalNr, MB_Id, lznr, MB_TmRead, Anz FROM Z4711_MB ORDER BY nr");
  }
  int IndexRows() {
    return std::stoi(Query("DB001/basis.mdb", "SELECT Count(*) FROM MB_IndexListe")[0]);
  }
  // Every daily log of the run, as UTF-8.
  std::string Logs() {
    std::string text;
    for (const auto& entry : std::filesystem::directory_iterator(basis_ / "DB001/LOG001")) {
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      text += platform::text::Cp1252ToUtf8(bytes.str());
    }
    return text;
  }

  MeterBasis basis_{"001"};
  testing::MBusControlRegistry registry_;
  std::shared_ptr<peers::V2Station> station_;
  peers::PeerServer server_;
};

// Four channels (two meters, an empty one and a silent one): two rows with the station's read
// times, the known meter's index list, status 0 and the log line; a second run adds two rows
// and no index row; with no channel answering the status is 1. No run waits for an operator.
TEST_F(StationStartTest, ReadsTheStationsTelegramsAndEndsWithItsStatus) {
  Channels({"ELS_Elster-F96-Plus", "EMU_EMU-Professional-375-M-Bus", "", "-"});
  EXPECT_EQ(Run({"-M001", "-RZ4711"}), 0) << Logs();
  EXPECT_EQ(StationRows(),
            (std::vector<std::string>{"1|44493951|17|" + std::to_string(kTm) + "|1",
                                      "2|32629|0|" + std::to_string(kTm + 1) + "|1"}));
  const int index_rows = IndexRows();
  EXPECT_GT(index_rows, 0);
  EXPECT_EQ(Query("DB001/basis.mdb",
                  "SELECT Count(*) FROM MB_IndexListe WHERE Lznr <> 17 OR MBIndex IS NULL"),
            (std::vector<std::string>{"0"}));
  EXPECT_NE(Logs().find("\tZ4711 2 MBus Zähler gelesen.\r\n"), std::string::npos) << Logs();

  EXPECT_EQ(Run({"-M001", "-RZ4711"}), 0);
  const std::vector<std::string> rows = StationRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2], "1|44493951|17|" + std::to_string(kTm) + "|1");
  EXPECT_EQ(IndexRows(), index_rows);

  Channels({"-", "-"});
  EXPECT_EQ(Run({"-M001", "-RZ4711"}), 1);
  EXPECT_EQ(StationRows().size(), 4u);
  EXPECT_NE(Logs().find("\tZ4711 Fehler letzte MBusauslesung "), std::string::npos);
}

// "-R" without a station name ends at once with status 1.
TEST_F(StationStartTest, WithoutAStationNameTheStartEndsWithStatusOne) {
  EXPECT_EQ(Run({"-M001", "-R"}), 1);
  EXPECT_TRUE(station_->RequestsHeard().empty());
}

}  // namespace
}  // namespace orvo
