#include "orvomaster/devices/quelm_online_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/caught_log_lines.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// Noon of 01.07.2024, summer time: Tm 1719835200 (calendar.timegm).
constexpr int32_t kNowTm = 1719835200;

// The fields of a G1 answer after the address (answer field i is element i - 1), `count` of
// them: station clock (1), summer flag (11), start (17), temperatures (19, 20), last
// power-off (37).
std::vector<std::string> G1Fields(int count, const std::string& clock, const std::string& summer) {
  std::vector<std::string> fields(count, "0");
  fields[0] = clock;
  fields[10] = summer;
  fields[16] = "1000";
  if (count > 19) {
    fields[18] = "-3,5";
    fields[19] = "21,5";
  }
  if (count > 36) fields[36] = "2000";
  return fields;
}

class QuelmOnlineInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(peer_.connected());
    testing::SetRunningClock(
        vb::VbDate{vb::DateSerial(2024, 7, 1).serial + vb::TimeSerial(12, 0, 0).serial});
  }
  void TearDown() override {
    vb::ResetClock();
    ResetDevicesState();
    ResetFoundationState();
  }
  int32_t ReadG1() { return Quelm_OnlineAllgemein(peer_.tcp(), peer_.comm(), peer_.collector()); }

  testing::QuelmStationPeer peer_;
  testing::CaughtLogLines log_;
};

TEST_F(QuelmOnlineInfoTest, G1ReadsClockTimesAndTemperatures) {
  // Station clock one hour behind the PC in standard time, as a station keeps it.
  const int32_t station_clock = kNowTm - 3600 - 315532800;
  peer_.station().SetAnswer("G1", G1Fields(37, std::to_string(station_clock), "1"));
  ASSERT_EQ(ReadG1(), 0);
  const TolvTyp& c = peer_.collector();
  EXPECT_EQ(c.MsgSend, "y0012G1;;x        ");
  EXPECT_EQ(c.TmOutRead, 2.0);
  EXPECT_EQ(QuelmSommerOffset, 3600);
  EXPECT_EQ(c.Uhrzeit, kNowTm - 3600);
  EXPECT_EQ(c.GeraetTm, c.Uhrzeit);
  EXPECT_EQ(c.TimeDiff, 0);
  EXPECT_EQ(c.StartZeit, 1000 + 315532800 + 3600);
  EXPECT_EQ(c.ZuletztAus, 2000 + 315532800 + 3600);
  EXPECT_EQ(c.TempAussenTxt, "-3,5");
  EXPECT_EQ(c.TempInnenTxt, "21,5");
}

TEST_F(QuelmOnlineInfoTest, AClockLost250DaysBackIsReplacedByThePcInStandardTime) {
  const int32_t station_clock = kNowTm - 250 * 86400 - 315532800;
  peer_.station().SetAnswer("G1", G1Fields(37, std::to_string(station_clock), "x"));
  ASSERT_EQ(ReadG1(), 0);
  const TolvTyp& c = peer_.collector();
  // The clock runs on from noon while the test runs: a few seconds more are allowed.
  EXPECT_NEAR(c.TimeDiff, 250 * 86400, 5);
  EXPECT_NEAR(c.Uhrzeit, kNowTm - 3600, 5);
  EXPECT_EQ(c.GeraetTm, c.Uhrzeit);
  // The summer flag "x" does not convert: skipped, the offset stays, its error kept.
  EXPECT_EQ(QuelmSommerOffset, 0);
  EXPECT_EQ(c.StartZeit, 1000 + 315532800);
  EXPECT_EQ(LetzterFehler, "Typen unverträglich");
}

TEST_F(QuelmOnlineInfoTest, ThirtyFieldsAreNotEnoughAndTheNumberQueryFollows) {
  peer_.station().SetAnswer("G1", G1Fields(28, "1", "0"));  // 30 with address and check
  peer_.collector().Uhrzeit = 77;
  EXPECT_EQ(ReadG1(), -2);
  EXPECT_EQ(peer_.collector().Uhrzeit, 77);
  EXPECT_EQ(peer_.collector().MsgSend, "y!!!!x        ");
  EXPECT_EQ(peer_.collector().MsgRead, peer_.Answer({"0012"}));
  ASSERT_EQ(log_.lines().size(), 1u);
  EXPECT_EQ(log_.lines()[0],
            "Fehler fehlerQuelm_OnlineAllgemein bei lesen der Gerätenummer rc = 0");
}

TEST_F(QuelmOnlineInfoTest, G7ReadsTheOpeningPeriodOfQuelmStationsOnly) {
  peer_.station().SetAnswer("G7", {"100", "200", "0", "0", "0", "0", "1"});
  peer_.collector().IERTyp = "Quelm2";
  EXPECT_EQ(Quelm_OeffnungszeitenLesen(peer_.tcp(), peer_.comm(), peer_.collector()), 0);
  EXPECT_TRUE(peer_.station().RequestsHeard().empty());

  peer_.collector().IERTyp = "Quelm";
  EXPECT_EQ(Quelm_OeffnungszeitenLesen(peer_.tcp(), peer_.comm(), peer_.collector()), 0);
  EXPECT_EQ(peer_.station().RequestsHeard().at(0), "y0012G7;x");
  EXPECT_EQ(QuelmSommerOffset, 3600);
  EXPECT_EQ(peer_.collector().OeffnungVonTm, 100 + 315532800 + 3600);
  EXPECT_EQ(peer_.collector().OeffnungBisTm, 200 + 315532800 + 3600);

  peer_.station().faults().Push(peers::Fault::Of(peers::FaultKind::kSilence));
  peer_.collector().TmOutRead = 0.3;
  EXPECT_EQ(Quelm_OeffnungszeitenLesen(peer_.tcp(), peer_.comm(), peer_.collector()), -1);
}

}  // namespace
}  // namespace orvo
