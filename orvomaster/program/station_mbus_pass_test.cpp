#include "orvomaster/program/station_mbus_pass.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/mbus/station_link_seam.h"
#include "platform/net/winsock.h"
#include "platform/serial/testing/recording_serial_port.h"
#include "platform/ui/event_pump.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// The stations of a collector list whose links refuse: every attempt of the station job is
// recorded by name, its waits pass at once.
class StationMBusPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TolvListe.assign(1, TolvTyp());
    for (const char* name : {"Z6801", "z6801", "AZ01", "Z6802"}) {
      TolvListe.push_back(TolvTyp());
      TolvListe.back().iername = name;
    }
    StationLink.ADO_Tolv_Connect = [this](TolvTyp& t, platform::net::Winsock&,
                                          platform::serial::SerialPort&, StatusLabel&) {
      versuche_.push_back(t.iername);
      t.Status = "Fehler";
      return platform::vb::Variant(int32_t{-1});
    };
    platform::ui::SetSleepForTesting([](int32_t) {});
    log_.SetCols(2);
    log_.SetRows(1);
  }
  void TearDown() override {
    StationLink = StationLinkSeam();
    platform::ui::SetSleepForTesting({});
    TolvListe.clear();
  }
  std::string Gelesen() const {
    std::string text;
    for (const std::string& v : versuche_) text += v + ";";
    return text;
  }
  std::string Zeilen() const {
    std::string text;
    for (int32_t r = log_.Rows() - 1; r >= 1; --r) text += log_.TextMatrix(r, 1) + ";";
    return text;
  }

  MeterBasis basis_;
  platform::ui::FlexGrid collectors_;
  platform::ui::FlexGrid log_;
  PlainStatusLabel label_;
  std::string mail_;
  platform::net::Winsock tcp_;
  platform::serial::testing::RecordingSerialPort comm_;
  Datenholen d_{collectors_, log_, label_, mail_, tcp_, comm_, {}};
  std::vector<std::string> versuche_;
};

// Only names with an upper-case "Z" first are stations; each gets its line, the named one
// alone is read (twice, as the job tries), an empty name reads all, an unknown name none.
TEST_F(StationMBusPassTest, ReadsTheNamedStationOrAllOfThem) {
  EXPECT_EQ(Quelm_MBus_LetzteAuslesungAlle(d_, "Z6801"), 0);
  EXPECT_EQ(Gelesen(), "Z6801;Z6801;");
  EXPECT_EQ(Zeilen(), "Z6801 Starte Quelm_MBus Auslesen;Z6802 Starte Quelm_MBus Auslesen;");
  versuche_.clear();
  EXPECT_EQ(Quelm_MBus_LetzteAuslesungAlle(d_, ""), 0);
  EXPECT_EQ(Gelesen(), "Z6801;Z6801;Z6802;Z6802;");
  versuche_.clear();
  EXPECT_EQ(Quelm_MBus_LetzteAuslesungAlle(d_, "Z9999"), 0);
  EXPECT_EQ(Gelesen(), "");
}

}  // namespace
}  // namespace orvo
