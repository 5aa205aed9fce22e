#include "orvomaster/devices/device_clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/devices/com_port.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/open_peer_line.h"
#include "orvomaster/devices/testing/peer_serial_line.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using peers::Fault;
using peers::FaultKind;

// A wall-clock time.
struct Wall {
  int year, month, day, hour, minute;
};

// The Tm of a wall-clock time, computed without the program: seconds since 1970 of the same
// fields taken as UTC.
std::tm Fields(const Wall& w) {
  std::tm t{};
  t.tm_year = w.year - 1900;
  t.tm_mon = w.month - 1;
  t.tm_mday = w.day;
  t.tm_hour = w.hour;
  t.tm_min = w.minute;
  return t;
}

int64_t WallTm(const Wall& w) {
  std::tm t = Fields(w);
  return timegm(&t);
}

// Whether the German time zone (tzdata Europe/Berlin) keeps summer time at that wall-clock
// time; an hour that exists twice counts as summer time.
bool BerlinSummer(const Wall& w) {
  const char* old = getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", "Europe/Berlin", 1);
  tzset();
  std::tm t = Fields(w);
  t.tm_isdst = -1;
  mktime(&t);
  const bool summer = t.tm_isdst > 0;
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
  return summer;
}

// Sets the program's clock to `w`. By default the clock creeps on at a hundredth of real time,
// so the links' waits see the timer move while the second the program reads stays the one set
// for a hundred real seconds; a test that waits for a time-out lets it run at `speed` 1.
void SetNow(const Wall& w, double speed = 0.01) {
  const auto start = std::chrono::steady_clock::now();
  const double base =
      platform::vb::SerialFromCivil(w.year, w.month, w.day, w.hour, w.minute, 0).serial;
  platform::vb::SetClockForTesting([start, base, speed] {
    const std::chrono::duration<double> real = std::chrono::steady_clock::now() - start;
    return platform::vb::VbDate{base + real.count() * speed / 86400};
  });
}

class DeviceClockTest : public ::testing::Test {
 protected:
  void TearDown() override {
    tcp_.Close();
    if (line_) ComPortSchliessen(line_->port());
    server_.Stop();
    platform::vb::ResetClock();
    ResetDevicesState();
    ResetFoundationState();
  }
  // The requests the module has heard, once it has heard at least `count` (the last request
  // may still be on its way to the module when the program's call returns); at most 5 s.
  std::vector<std::string> Heard(size_t count) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::vector<std::string> frames = module_->RequestsHeard();
    while (frames.size() < count && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      frames = module_->RequestsHeard();
    }
    return frames;
  }
  // A Kesk module at `address` on a pseudo-terminal and on loopback TCP.
  void ServeKesk(const std::string& address) {
    peers::KeskV3Config config;
    config.address = address;
    module_ = std::make_shared<peers::KeskV3Module>(config);
    line_ = std::make_unique<testing::PeerSerialLine>(module_);
    ASSERT_TRUE(testing::OpenPeerLine(*line_));
    const int port = server_.ServeOnTcp(module_);
    server_.Start();
    ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port));
    tolv_.KNOTENADR = address == "1531" ? "1535" : address;
    tolv_.TmOutSend = 2;
    tolv_.TmOutRead = 1;
  }
  void ServeTolv() {
    logger_ = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{});
    const int port = server_.ServeOnTcp(logger_);
    server_.Start();
    ASSERT_TRUE(testing::ConnectOnLoopback(tcp_, port));
    tolv_.KNOTENADR = "0012";
    tolv_.IERTyp = "Tolv";
    tolv_.VERBINDUNG = "TCP";
    tolv_.TmOutRead = 1;
  }

  peers::PeerServer server_;
  std::shared_ptr<peers::KeskV3Module> module_;
  std::shared_ptr<peers::TolvLogger> logger_;
  std::unique_ptr<testing::PeerSerialLine> line_;
  platform::net::Winsock tcp_;
  platform::serial::PosixSerialPort unused_port_{"/dev/null"};
  TolvTyp tolv_;
};

// The texts a Kesk module receives, by clock mode and link, against tzdata's summer time.
TEST_F(DeviceClockTest, KeskClocksGetStandardTimeOrLocalTime) {
  struct Case {
    Wall now;
    int16_t mode;
    std::string link;
  };
  const Case cases[] = {
      {{2026, 7, 15, 12, 0}, -1, "V11"},   {{2026, 7, 15, 12, 0}, -1, "TCP"},
      {{2026, 7, 15, 12, 0}, 0, "RS232"},  {{2026, 7, 15, 12, 0}, 0, "TCP"},
      {{2026, 3, 29, 1, 59}, -1, "LOGEM"}, {{2026, 3, 29, 3, 0}, -1, "Modem"},
      {{2026, 10, 25, 6, 0}, -1, "V11"},   {{2026, 10, 24, 23, 0}, -1, "TCP"},
      {{2026, 1, 10, 8, 30}, -1, "TCP"},
  };
  ServeKesk("0123");
  size_t heard = 0;
  for (const Case& c : cases) {
    SetNow(c.now);
    UhrzeitMESZ = c.mode;
    tolv_.VERBINDUNG = c.link;
    const bool tcp = c.link == "TCP";
    const std::string what = std::to_string(c.now.day) + "." + std::to_string(c.now.month) + " " +
                             std::to_string(c.now.hour) + ":" + std::to_string(c.now.minute) + " " +
                             c.link;
    EXPECT_EQ(Kesk_UhrzeitSetzen(tcp_, line_->port(), tolv_), 0) << what;
    int64_t expected = WallTm(c.now);
    if (c.mode == -1 && BerlinSummer(c.now)) expected -= 3600;
    expected += (c.mode == 0 ? 1 : 0) + (tcp ? 1 : 0);
    const std::vector<std::string> frames = Heard(heard + 2);
    ASSERT_EQ(frames.size(), heard + 2) << what;
    EXPECT_EQ(frames[heard], "y012305" + std::to_string(expected) + "x") << what;
    EXPECT_EQ(frames[heard + 1], "y012315x") << what;
    heard += 2;
    if (!tcp) {
      EXPECT_EQ(tolv_.MsgSend, "0123 Settime");
      EXPECT_EQ(tolv_.MsgRead, "0123 Ok");
    }
  }
}

TEST_F(DeviceClockTest, KeskClocksAreNotSetBeforeSixOnTheWinterSwitchDay) {
  ServeKesk("0123");
  SetNow({2026, 10, 25, 5, 59});
  for (const std::string link : {"V11", "TCP"}) {
    tolv_.VERBINDUNG = link;
    EXPECT_EQ(Kesk_UhrzeitSetzen(tcp_, line_->port(), tolv_), -4);
    EXPECT_EQ(LetzterFehler, "Kein Uhrzeitsetzen während der Umschaltung auf Winterzeit");
  }
  EXPECT_TRUE(module_->RequestsHeard().empty());
  // Another link kind sends nothing and counts as done.
  SetNow({2026, 10, 25, 6, 0});
  tolv_.VERBINDUNG = "ISDN";
  EXPECT_EQ(Kesk_UhrzeitSetzen(tcp_, line_->port(), tolv_), 0);
  EXPECT_TRUE(module_->RequestsHeard().empty());
}

TEST_F(DeviceClockTest, KeskSerialAddressAndSilence) {
  ServeKesk("1531");  // node 1535 is addressed as 1531 on a serial line
  SetNow({2026, 7, 15, 12, 0});
  tolv_.VERBINDUNG = "V11";
  EXPECT_EQ(Kesk_UhrzeitSetzen(tcp_, line_->port(), tolv_), 0);
  ASSERT_EQ(Heard(2).size(), 2u);
  EXPECT_EQ(Heard(2)[1], "y153115x");

  SetNow({2026, 7, 15, 12, 0}, 1);
  module_->faults().SetAlways(Fault::Of(FaultKind::kSilence));
  const int32_t errors = tolv_.AnzFehler;
  EXPECT_EQ(Kesk_UhrzeitSetzen(tcp_, line_->port(), tolv_), -2);
  EXPECT_EQ(tolv_.MsgRead, "1535 False");
  EXPECT_EQ(tolv_.AnzFehler, errors + 1);
  EXPECT_EQ(Heard(3).size(), 3u);  // no 15 after a failed 05
}

// The data text of Tolv function 6: "yyyymmddhhnnss" and the Tm right-aligned in 10.
std::string TolvText(const Wall& w) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d00%10lld", w.year, w.month, w.day, w.hour,
                w.minute, static_cast<long long>(WallTm(w)));
  return text;
}

TEST_F(DeviceClockTest, TolvClocksShiftByFirmwareAndMandant) {
  struct Case {
    Wall now;
    int16_t mode;
    std::string firmware, mandant;
    Wall sent;  // year 0: nothing is sent
  };
  const Case cases[] = {
      {{2026, 7, 15, 12, 0}, 0, "V1.70", "1100", {1994, 7, 15, 12, 0}},
      {{2026, 7, 15, 12, 0}, 0, "V1.70", "1450", {2022, 7, 15, 12, 0}},
      {{2026, 7, 15, 12, 0}, 0, "V1.75", "1450", {2032, 7, 15, 12, 0}},
      {{2026, 7, 15, 12, 0}, -1, "V2.05", "1450", {2026, 7, 15, 11, 0}},
      {{2026, 7, 15, 23, 30}, 0, "V2.05", "1450", {0, 0, 0, 0, 0}},
      {{2026, 7, 16, 0, 15}, 0, "V2.05", "1450", {0, 0, 0, 0, 0}},
      {{2026, 7, 15, 12, 0}, 0, "", "1450", {0, 0, 0, 0, 0}},
  };
  ServeTolv();
  size_t heard = 0;
  for (const Case& c : cases) {
    SetNow(c.now);
    UhrzeitMESZ = c.mode;
    tolv_.SlaveVersion = c.firmware;
    MandantNr = c.mandant;
    const std::string what = c.firmware + " " + c.mandant + " " + std::to_string(c.now.hour);
    if (c.sent.year == 0) {
      EXPECT_EQ(Tolv_UhrzeitSetzen(unused_port_, tcp_, tolv_), -1) << what;
      EXPECT_EQ(logger_->DataHeard(6).size(), heard) << what;
      continue;
    }
    EXPECT_EQ(Tolv_UhrzeitSetzen(unused_port_, tcp_, tolv_), 0) << what;
    ASSERT_EQ(logger_->DataHeard(6).size(), heard + 1) << what;
    EXPECT_EQ(logger_->DataHeard(6)[heard], TolvText(c.sent)) << what;
    ++heard;
  }
  EXPECT_EQ(TolvText({1994, 7, 15, 12, 0}), "19940715120000 774273600");
}

// The Tolv clock counts summer time from 00:00 of the switch Sundays; tzdata switches at 02:00
// in March and 03:00 in October, so in those hours the two differ by the summer hour.
TEST_F(DeviceClockTest, TolvSummerTimeSwitchesAtMidnight) {
  struct Case {
    Wall now;
    Wall sent;
  };
  const Case cases[] = {
      {{2026, 3, 29, 1, 30}, {2026, 3, 29, 0, 30}},    // program: summer; tzdata: not yet
      {{2026, 10, 25, 1, 30}, {2026, 10, 25, 1, 30}},  // program: winter; tzdata: still summer
      {{2026, 3, 29, 4, 0}, {2026, 3, 29, 3, 0}},      // both summer
  };
  ServeTolv();
  UhrzeitMESZ = -1;
  tolv_.SlaveVersion = "V2.05";
  for (const Case& c : cases) {
    SetNow(c.now);
    EXPECT_EQ(Tolv_UhrzeitSetzen(unused_port_, tcp_, tolv_), 0);
    EXPECT_EQ(logger_->DataHeard(6).back(), TolvText(c.sent));
    const bool program_summer = WallTm(c.sent) != WallTm(c.now);
    EXPECT_EQ(program_summer != BerlinSummer(c.now), c.now.hour < 3) << c.now.day;
  }
}

}  // namespace
}  // namespace orvo
