#include "orvomaster/program/read_closing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "tests/peers/faults.h"

namespace orvo {
namespace {

// The outputs a read closing reports to over `peer`'s link: the log grid (standing in for the
// collector grid too), the status label and the mail text; `modem_aus` the window's hook.
struct Abschluss {
  explicit Abschluss(testing::QuelmStationPeer& peer, std::function<void()> modem_aus = {})
      : d{log, log, label, mail, peer.tcp(), peer.comm(), std::move(modem_aus)} {
    log.SetCols(2);
    log.SetRows(1);
    log.SetFixedRows(1);
  }

  platform::ui::FlexGrid log;
  PlainStatusLabel label;
  std::string mail;
  Datenholen d;
};

// The peer's station as Quelm station Z7501, read with a time-out of 0.3 s.
TolvTyp& Z7501(testing::QuelmStationPeer& peer) {
  TolvTyp& station = peer.collector();
  station.iername = "Z7501";
  station.IERTyp = "Quelm";
  station.TmOutRead = 0.3;
  return station;
}

// The closing after a read of Quelm station 7501 on loopback, on the program's clock set by
// the test: the clock and the day set-up are sent, and between 21:00 and 08:59 the restart.
TEST(ReadClosing, Station7501GetsItsNightRestartOnlyBetweenNineAndNine) {
  struct Case {
    const char* now;
    bool restart;
  };
  const Case cases[] = {{"01.07.2024 21:00:00", true},
                        {"01.07.2024 20:59:00", false},
                        {"01.07.2024 09:00:00", false},
                        {"01.07.2024 08:59:00", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    testing::QuelmStationPeer peer("7501");
    ASSERT_TRUE(peer.connected());
    peer.station().SetAnswer("G7", {"100", "200", "0", "0", "0", "0", "0"});
    testing::SetRunningClock(platform::vb::CDate(platform::vb::Variant(c.now)));
    Abschluss a(peer);
    LeseAbschluss(a.d, Z7501(peer), 1, true, LeseArt::kDatenholen);
    const std::string& mail = a.mail;

    const std::vector<std::string> heard = peer.station().RequestsHeard();
    auto sent = [&](const std::string& command) {
      return std::any_of(heard.begin(), heard.end(), [&](const std::string& request) {
        return request.find("7501" + command) != std::string::npos;
      });
    };
    EXPECT_TRUE(sent("B2"));
    EXPECT_TRUE(sent("B5"));
    EXPECT_TRUE(sent("G7"));
    EXPECT_EQ(sent("B1"), c.restart);
    EXPECT_EQ(mail.find("Neustart ausgeführt ") != std::string::npos, c.restart) << mail;
    EXPECT_NE(mail.find("Z7501 Init Öffnungszeiten Ok "), std::string::npos) << mail;
    EXPECT_NE(mail.find("7501 :  Geöffnet von "), std::string::npos) << mail;
    ResetDevicesState();
  }
}

// A type other than exactly "Quelm" gets no day set-up; the version read's closing neither.
TEST(ReadClosing, OnlyTheTypeQuelmAfterARealReadGetsTheDaySetUp) {
  const struct {
    const char* type;
    LeseArt art;
  } cases[] = {{"MULTIBOX", LeseArt::kDatenholen},
               {"MB", LeseArt::kDatenholen},
               {"Quelm", LeseArt::kVersion}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    testing::QuelmStationPeer peer("7501");
    ASSERT_TRUE(peer.connected());
    testing::SetRunningClock(platform::vb::CDate(platform::vb::Variant("01.07.2024 21:00:00")));
    TolvTyp& station = peer.collector();
    station.IERTyp = c.type;
    station.TmOutRead = 0.3;
    platform::ui::FlexGrid log;
    log.SetCols(2);
    PlainStatusLabel label;
    std::string mail;
    Datenholen d{log, log, label, mail, peer.tcp(), peer.comm(), {}};
    LeseAbschluss(d, station, 1, true, c.art);
    for (const std::string& request : peer.station().RequestsHeard()) {
      EXPECT_EQ(request.find("G7"), std::string::npos) << request;
      EXPECT_EQ(request.find("B1"), std::string::npos) << request;
    }
    EXPECT_EQ(mail.find("Öffnungszeiten"), std::string::npos) << mail;
    ResetDevicesState();
  }
}

// The failure reports of the closing: a station that keeps silent gets all of them (its
// clock, its initialisation and today's opening hours); one that refuses only B5 (the
// initialisation's result 1, not 11) gets the initialisation's failure report alone.
TEST(ReadClosing, FailuresOfTheStationGetTheirReports) {
  const struct {
    bool silent;
    std::vector<std::string> present;  // mail texts
    std::vector<std::string> absent;
  } cases[] = {
      {true,
       {"Z7501 FEHLER Uhrzeit setzen Ok ", "Z7501FEHLER Init Öffnungszeiten",
        "Z7501 FEHLER lese Öffnungszeit Heute"},
       {"Z7501 Uhrzeit setzen Ok ", "Init Öffnungszeiten Ok ", "Geöffnet von"}},
      {false,
       {"Z7501 Uhrzeit setzen Ok ", "Z7501FEHLER Init Öffnungszeiten", "7501 :  Geöffnet von "},
       {"Init Öffnungszeiten Ok ", "FEHLER Uhrzeit", "FEHLER lese"}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.silent);
    testing::QuelmStationPeer peer("7501");
    ASSERT_TRUE(peer.connected());
    peer.station().SetAnswer("G7", {"100", "200", "0", "0", "0", "0", "0"});
    if (c.silent) {
      peer.station().faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
    } else {
      peer.station().SetAnswer("B5", {"FEHLER"});
    }
    testing::SetRunningClock(platform::vb::CDate(platform::vb::Variant("01.07.2024 12:00:00")));
    bool ended = false;
    Abschluss a(peer, [&] { ended = true; });
    LeseAbschluss(a.d, Z7501(peer), 1, true, LeseArt::kDatenholen);
    const std::string& mail = a.mail;

    for (const std::string& text : c.present) {
      EXPECT_NE(mail.find(text), std::string::npos) << text << "\n" << mail;
    }
    for (const std::string& text : c.absent) {
      EXPECT_EQ(mail.find(text), std::string::npos) << text << "\n" << mail;
    }
    EXPECT_TRUE(ended);
    ResetDevicesState();
  }
}

}  // namespace
}  // namespace orvo
