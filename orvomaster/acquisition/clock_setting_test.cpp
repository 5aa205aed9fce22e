#include "orvomaster/acquisition/clock_setting.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "platform/serial/posix_serial_port.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

vb::VbDate At(int year, int month, int day, int hour, int minute, int second) {
  return vb::VbDate{vb::SerialFromCivil(year, month, day, hour, minute, second).serial};
}

class ClockSettingTest : public ::testing::Test {
 protected:
  void TearDown() override {
    vb::ResetClock();
    ResetAcquisitionState();
    ResetDevicesState();
    ResetFoundationState();
  }
};

// The last Sundays as zdump shows the switches of Europe/Berlin: 29.03.2026 and 25.10.2026,
// 30.03.2025 and 26.10.2025.
TEST_F(ClockSettingTest, NoTolvClockIsSetBeforeFourOnASwitchSunday) {
  const std::string winter = "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit";
  const std::string sommer = "Kein Uhrzeitsetzen während der Umschaltung auf Sommerzeit";
  struct Case {
    vb::VbDate now;
    int16_t mesz;
    int result;
    std::string error;  // LetzterFehler after a refusal
  };
  const Case cases[] = {
      {At(2026, 10, 25, 3, 59, 59), -1, -4, winter},
      {At(2026, 10, 25, 4, 0, 0), -1, 0, ""},
      {At(2026, 3, 29, 3, 59, 59), -1, -5, sommer},
      {At(2026, 3, 29, 4, 0, 0), -1, 0, ""},
      {At(2025, 10, 26, 2, 30, 0), -1, -4, winter},
      {At(2025, 3, 30, 1, 0, 0), -1, -5, sommer},
      // The Saturday before and the Monday after are ordinary days.
      {At(2026, 10, 24, 3, 0, 0), -1, 0, ""},
      {At(2026, 3, 30, 3, 0, 0), -1, 0, ""},
      // Devices on the PC's local time are set at any hour.
      {At(2026, 10, 25, 3, 59, 59), 0, 0, ""},
      {At(2026, 3, 29, 3, 59, 59), 0, 0, ""},
  };
  ASSERT_EQ(LetzterSonntagOktober(2026), At(2026, 10, 25, 0, 0, 0));
  ASSERT_EQ(LetzterSonntagMaerz(2026), At(2026, 3, 29, 0, 0, 0));

  auto logger = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{});
  peers::PeerServer server;
  const int port = server.ServeOnTcp(logger);
  server.Start();
  platform::net::Winsock tcp;
  ASSERT_TRUE(testing::ConnectOnLoopback(tcp, port));
  platform::serial::PosixSerialPort unused("/dev/null");
  TolvTyp tolv;
  tolv.KNOTENADR = "0012";
  tolv.iername = "T0012";
  tolv.IERTyp = "Tolv";
  tolv.VERBINDUNG = "TCP";
  tolv.SlaveVersion = "V2.05";
  tolv.TmOutRead = 1;

  for (const Case& c : cases) {
    SCOPED_TRACE(vb::CStr(vb::Variant(c.now)) + " UhrzeitMESZ " + std::to_string(c.mesz));
    testing::SetRunningClock(c.now);
    UhrzeitMESZ = c.mesz;
    LetzterFehler = "";
    const size_t before = logger->DataHeard(6).size();
    EXPECT_EQ(vb::CLng(ADO_Tolv_UhrzeitSetzen(tcp, unused, tolv)), c.result);
    // A refusal sends nothing.
    EXPECT_EQ(logger->DataHeard(6).size() - before, c.result == 0 ? 1u : 0u);
    if (c.result != 0) {
      EXPECT_EQ(LetzterFehler, c.error);
    }
  }
  tcp.Close();
  server.Stop();
}

// Which clock commands a type text sends to a station on loopback: K05/K15 the Kesk clock
// and its take-over, Q05 the station clock, B2 the station's B2.
TEST_F(ClockSettingTest, TheTypeTextChoosesTheFamilies) {
  struct Case {
    std::string type;
    std::string sent;
    int result;  // -100: Empty; 1: any failure
  };
  const Case cases[] = {
      // Both: the Kesk take-over gets no answer from a station, the station clock decides.
      {"KeskQuelm", "K05 K15 Q05 ", 0},
      {"Kesk", "K05 K15 ", 1},
      {"Brask", "K05 K15 ", 1},
      // "MB" or "MOD" keeps the Kesk clock out.
      {"Kesk MB", "Q05 ", 0},
      {"QuelmMod", "Q05 B2 ", 0},
      {"Multi", "Q05 B2 ", 0},
      // A Tolv type sets only a Tolv clock (none here: no firmware known, nothing sent).
      {"TolvQuelm", "", -1},
      {"Sonstwas", "", -100},
  };
  platform::serial::PosixSerialPort unused("/dev/null");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    testing::SetRunningClock(At(2026, 7, 15, 12, 0, 0));
    testing::QuelmStationPeer peer("0007");
    ASSERT_TRUE(peer.connected());
    TolvTyp& station = peer.collector();
    station.IERTyp = c.type;
    station.TmOutRead = 0.3;
    const vb::Variant rc = ADO_Tolv_UhrzeitSetzen(peer.tcp(), unused, station);
    if (c.result == -100) {
      EXPECT_TRUE(rc.IsEmpty());
    } else if (c.result == 1) {
      EXPECT_NE(vb::CLng(rc), 0);
    } else {
      EXPECT_EQ(vb::CLng(rc), c.result);
    }
    std::string sent;
    for (const std::string& frame : peer.station().RequestsHeard()) {
      const std::string body = frame.substr(frame.find("0007") + 4);
      if (body.rfind("05", 0) == 0) sent += body.find(';') == std::string::npos ? "K05 " : "Q05 ";
      if (body.rfind("15", 0) == 0) sent += "K15 ";
      if (body.rfind("B2", 0) == 0) sent += "B2 ";
    }
    EXPECT_EQ(sent, c.sent);
  }
}

}  // namespace
}  // namespace orvo
