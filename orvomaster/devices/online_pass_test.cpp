/*
 * Runs HolenAktV3 against simulated devices: a KeskV3 module served over loopback TCP by a peer
 * server, and a Tolv logger on a peer serial line. Each test builds collectors with Online or by
 * hand, runs a pass and checks the collector fields, the grid messages (newest first), the caught
 * log lines and the day files under the temporary drive's "Daten" folder. TearDown closes the
 * Winsock, stops the server, empties the working table and calls both state reset helpers.
 */
#include "orvomaster/devices/online_pass.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/devices/meter_working_table.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_drive.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/ui/flex_grid.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

// A Kesk module (node 0012, four inputs) on loopback TCP, the data folder "D:\Daten\" on a
// temporary drive, and the main window's message grid and status label.
class OnlinePassTest : public ::testing::Test {
 protected:
  // The module answers as node "0012" with four inputs. The server's port is kept in port_ and
  // given to the collectors as SetDefault.
  void SetUp() override {
    DatenPath = "D:\\Daten\\";
    peers::KeskV3Config config;
    config.address = "0012";
    config.inputs = 4;
    config.firmware = "2.5";
    module_ = std::make_shared<peers::KeskV3Module>(config);
    port_ = server_.ServeOnTcp(module_);
    server_.Start();
    // Row 0 stays as the first row and each message is inserted below it, so Messages reads from
    // row 1 on.
    grid_.SetRows(1);
    grid_.SetCols(2);
  }
  void TearDown() override {
    // The client closes before the server stops.
    tcp_.Close();
    server_.Stop();
    ZaehlerWerteZugang() = MeterWorkingTable{};
    ResetDevicesState();
    ResetFoundationState();
  }
  // A collector marked online, read over TCP from the module.
  TolvTyp Online(const std::string& name) {
    TolvTyp c;
    c.iername = name;
    c.KNOTENADR = "0012";
    c.IERTyp = "KeskV3";
    c.SlaveVersion = "2.5";
    c.VERBINDUNG = "TCP";
    c.MODEMNR = "127.0.0.1";
    c.SetDefault = std::to_string(port_);
    c.TmOutRead = 1;
    c.AnzEing = 4;
    c.OnlineLesen = 1;
    return c;
  }
  // The messages of the grid, newest first.
  std::vector<std::string> Messages() const {
    std::vector<std::string> texts;
    // Column 1 holds the message; column 0 holds the date and time, split off by the tab.
    for (int32_t r = 1; r < grid_.Rows(); ++r) texts.push_back(grid_.TextMatrix(r, 1));
    return texts;
  }
  void Pass() { HolenAktV3(comm_, tcp_, list_, label_, grid_); }

  platform::fs::TempDrive drive_;
  std::shared_ptr<peers::KeskV3Module> module_;
  peers::PeerServer server_;
  int port_ = 0;
  // The serial port is only passed along: these collectors use TCP, apart from the serial test,
  // which brings its own port.
  platform::serial::PosixSerialPort comm_{"/dev/null"};
  platform::net::Winsock tcp_;
  PlainStatusLabel label_;
  platform::ui::FlexGrid grid_;
  std::vector<TolvTyp> list_;
};

TEST_F(OnlinePassTest, ADueCollectorIsReadAndItsLinkClosed) {
  list_ = {Online("K1")};
  Pass();
  const TolvTyp& c = list_[0];
  EXPECT_GT(c.OnlineTm, 0);
  // The record started at 0, which the pass raised to the minimum of 10.
  EXPECT_EQ(c.OnlineZaehler, 10);
  // Set by the close after the read.
  EXPECT_EQ(c.TCPStatusText, "Close");
  EXPECT_NE(tcp_.State(), platform::net::Winsock::sckConnected);
  EXPECT_EQ(label_.Caption(), "Momentanwerte : Bearbeite K1 Verbindung geschlossen");
  const std::vector<std::string> messages = Messages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.front(), "Momentanwerte : Bearbeite K1 Verbindung geschlossen");
  // The oldest message is the first one of the pass.
  EXPECT_EQ(messages.back(), "HolenAktV3 K1");
  // CSVZeileAnhaengen made this folder for the day files.
  EXPECT_FALSE(fs::is_empty(drive_.path() / "Daten" / "K1"));  // the day files, in a folder made

  // Read again only after its interval.
  const Tm read = c.OnlineTm;
  const size_t before = Messages().size();
  // Run at once, the collector is not due: the due check comes before the first message, so
  // neither the time nor the grid changes.
  Pass();
  EXPECT_EQ(list_[0].OnlineTm, read);
  EXPECT_EQ(Messages().size(), before);
  // Eleven seconds back make OnlineTm + 10 lie before now, so the collector is read again, and
  // OnlineTmVorher holds the shifted time.
  list_[0].OnlineTm -= 11;
  Pass();
  EXPECT_EQ(list_[0].OnlineTmVorher, read - 11);
}

TEST_F(OnlinePassTest, ATolvLoggerOnASerialLine) {
  testing::PeerSerialLine line(std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{}));
  TolvTyp c;
  c.iername = "T7";
  c.KNOTENADR = "12";
  c.IERTyp = "Tolv";
  c.VERBINDUNG = "V11";
  c.Com = 1;
  c.TmOutRead = 1;
  c.AnzEing = 16;
  c.OnlineLesen = 1;
  list_ = {c};
  // The line's own port goes in place of comm_, with Com 1 and a "V11" link.
  HolenAktV3(line.port(), tcp_, list_, label_, grid_);
  EXPECT_GT(list_[0].OnlineTm, 0) << LetzterFehler;
  EXPECT_EQ(list_[0].Eing[3].ZStandAkt % 1000, list_[0].Eing[1].ZStandAkt % 1000);
  // The serial link is closed by the pass.
  EXPECT_FALSE(line.port().PortOpen());
  bool header = false;
  for (const auto& file : fs::directory_iterator(drive_.path() / "Daten" / "T7")) {
    // Node "12" is formatted "0000", so the file names start with "PMom0012_".
    header |= file.path().filename().string().rfind("PMom0012_", 0) == 0;
  }
  EXPECT_TRUE(header);
}

TEST_F(OnlinePassTest, CollectorsThatAreNotReadOnline) {
  struct Case {
    const char* what;
    std::string knoten, typ, verbindung;
    std::vector<std::string> messages;  // newest first
  };
  // The first three cases stop before the "Connect" message. The modem passes it, then finds no
  // link type.
  const Case cases[] = {
      {"node 2303", "2303", "KeskV3", "TCP", {"HolenAktV3 K1"}},
      {"type ET7015", "0012", "ET7015", "TCP", {"HolenAktV3 K1"}},
      {"a network", "0012", "KeskV3", "Network", {"HolenAktV3 K1"}},
      {"a modem", "0012", "KeskV3", "MODEM", {"HolenAktV3 K1 Connect", "HolenAktV3 K1"}},
  };
  for (const Case& c : cases) {
    TolvTyp collector = Online("K1");
    collector.KNOTENADR = c.knoten;
    collector.IERTyp = c.typ;
    collector.VERBINDUNG = c.verbindung;
    list_ = {collector};
    // Trims the grid back to its first row, so each case sees only its own messages.
    grid_.SetRows(1);
    Pass();
    EXPECT_EQ(Messages(), c.messages) << c.what;
    // None of these collectors is read, so OnlineTm stays 0.
    EXPECT_EQ(list_[0].OnlineTm, 0) << c.what;
  }
  // A collector taken offline forgets its reading time and interval.
  TolvTyp off = Online("K1");
  off.OnlineLesen = 0;
  off.OnlineTm = 5;
  off.OnlineZaehler = 30;
  list_ = {off};
  Pass();
  EXPECT_EQ(list_[0].OnlineTm, 0);
  EXPECT_EQ(list_[0].OnlineZaehler, 0);
}

TEST_F(OnlinePassTest, FailuresAreReportedAndNoLinkStaysOpen) {
  testing::CaughtLogLines log;
  // A refused connect: reported, then closed as every collector is.
  TolvTyp refused = Online("K1");
  refused.SetDefault = std::to_string(testing::ClosedLoopbackPort());
  // A short time-out keeps the refused connect brief.
  refused.TmOutRead = 0.3;
  list_ = {refused};
  Pass();
  bool reported = false;
  for (const std::string& m : Messages()) reported |= m == "Fehler Connect K1";
  EXPECT_TRUE(reported);

  // A fault after the link opened ends the pass and closes the link.
  TolvTyp broken = Online("K1");
  broken.AnzEing = -10;
  list_ = {broken, Online("K2")};
  Pass();
  EXPECT_NE(tcp_.State(), platform::net::Winsock::sckConnected);
  // K2 is never reached because the fault ends the pass at K1.
  EXPECT_EQ(list_[1].OnlineTm, 0);  // the pass ended before the next collector
  ASSERT_FALSE(log.lines().empty());
  EXPECT_NE(log.lines().back().find("Fehler fehlerHolenAktV3 errorcode = "), std::string::npos);
  // Status -4 places the fault after the link was opened and before the read returned.
  EXPECT_NE(log.lines().back().find(" status = -4"), std::string::npos);

  // A list never filled ends at once.
  list_.clear();
  Pass();
  // The empty list raises before any collector is reached, so status is still -1.
  EXPECT_NE(log.lines().back().find(" status = -1"), std::string::npos);
}

}  // namespace
}  // namespace orvo
