#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/counterfiles/rb6_readers.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/fetch_cycle.h"
#include "platform/ui/flex_grid.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

namespace orvo {
namespace {

using platform::net::Winsock;

// 01.01.1980 as Tm: the start of a station's clock.
constexpr int64_t kStationEpoch = 315532800;

// Counts the non-overlapping occurrences of `part` in `text`.
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// One fetch cycle of two passes with clock setting over the collector list of a basis: T12, a
// Tolv logger; S20, a Kesk module; T13, whose port refuses; T14, whose address is "GESCHLOSSEN";
// Z0007, a Quelm station; each served on loopback where it answers. Meters 11 and 21 sit on
// the first inputs of T12 and S20.
TEST(FetchCycleOverPeers, ReadsEachKindMarksTheRowsSetsTheClocksAndClosesEveryLink) {
  testing::LoggerReadoutBasis b(24);
  b.Records(5);
  peers::KeskV3Config kesk_config;
  kesk_config.address = "0020";
  kesk_config.inputs = 4;
  for (int64_t k = 0; k < 5; ++k) {
    kesk_config.peak_ring.push_back(testing::kFirstRecordTm + 900 * k);
  }
  kesk_config.clock = testing::kFirstRecordTm + 900 * 4 + 60;
  auto kesk = std::make_shared<peers::KeskV3Module>(kesk_config);
  // Station 0007 with five quarter-hour records of two values in memory file 4 (station time
  // counts from 01.01.1980).
  peers::V2StationConfig station_config;
  station_config.family = peers::V2Family::kQuelm;
  station_config.address = "0007";
  auto station = std::make_shared<peers::V2Station>(station_config);
  std::vector<std::string> g1(37, "0");
  g1[0] = std::to_string(testing::kFirstRecordTm + 3660 - kStationEpoch);
  g1[10] = "1";
  station->SetAnswer("G1", g1);
  station->SetAnswer("G8", {"1", "0", "0", "0", "0", "0", "V3.1", "2024", "0", "8", "2", "0", "4",
                            "0", "16", "0", "0", "2"});
  station->SetAnswer("G7", {"100", "200", "0", "0", "0", "0", "0"});
  station->memory().SetFile(4, 100);
  for (int64_t k = 0; k < 5; ++k) {
    station->memory().Add(4, testing::kFirstRecordTm + 900 * k - kStationEpoch, {k, 10 * k});
  }
  peers::PeerServer servers;
  const int kesk_port = servers.ServeOnTcp(kesk);
  const int station_port = servers.ServeOnTcp(station);
  servers.Start();
  const std::string row =
      "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
      "IP_Port, TmOutRead, TmOutConnect) VALUES ";
  b.basis.Basis({
      row + "(2, 'S20', '0020', 'TCP', '127.0.0.1', 4, 'Kesk', " + std::to_string(kesk_port) +
          ", 1, 2)",
      row + "(3, 'T13', 13, 'TCP', '127.0.0.1', 8, 'Tolv', " +
          std::to_string(testing::ClosedLoopbackPort()) + ", 1, 1)",
      row + "(4, 'T14', 14, 'TCP', 'GESCHLOSSEN', 8, 'Tolv', 1, 1, 1)",
      "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (11, 'T12', 1)",
      "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (21, 'S20', 1)",
      row + "(5, 'Z0007', '0007', 'TCP', '127.0.0.1', 2, 'Quelm', " + std::to_string(station_port) +
          ", 1, 2)",
  });

  platform::ui::FlexGrid collectors;
  Kesk_ListeLadenInFlexgrid(adobasis, collectors, "S;T;Z", "");
  ASSERT_EQ(collectors.Rows(), 6) << LetzterFehler;
  collectors.SetRow(1);
  platform::ui::FlexGrid log;
  log.SetCols(2);
  log.SetRows(1);
  log.SetFixedRows(1);
  PlainStatusLabel label;
  ZyklusFelder z;
  Datenholen d{collectors, log, label, z.txtMasterMail, b.tcp, b.comm, {}};
  ZyklusFenster f;
  f.Titel = "OrvoMaster";
  f.Durchlaeufe = "2";
  f.Uhrzeitsetzen = 1;
  bool timer2 = true;
  f.Timer2Aktiv = [&] { return timer2; };
  f.Timer2Setzen = [&](bool on) { timer2 = on; };
  f.TastenLaufend = [](bool) {};
  f.ZaehlerdateienInTabelle = [] {};

  cmdASCIIDatenholenAlle(d, f, z);

  std::vector<std::string> marks;
  for (int32_t r = 1; r < collectors.Rows(); ++r) {
    marks.push_back(collectors.TextMatrix(r, 1) + "=" + collectors.TextMatrix(r, 10));
  }
  EXPECT_EQ(marks, (std::vector<std::string>{"S20=Ok", "T12=Ok", "T13=", "T14=OK", "Z0007=Ok"}))
      << z.txtMasterMail;
  EXPECT_EQ(Count(z.txtMasterMail, "Starte Datenholen für T13"), 2);
  EXPECT_EQ(Count(z.txtMasterMail, "Fehler Connect! T13"), 2);
  EXPECT_EQ(z.txtMasterMailFehler, "_Fehler festgestellt");
  bool virtual_meters = false;
  for (int32_t r = 1; r < log.Rows(); ++r) {
    virtual_meters = virtual_meters || log.TextMatrix(r, 1) == "Fertig VBZ berechnen";
  }
  EXPECT_TRUE(virtual_meters);
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(b.logger->DataHeard(6).size(), 1u);
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM FROM S20 WHERE DateiNr = 0").size(), 5u);
  EXPECT_GT(kesk->ClockSet(), 0);
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM FROM Z0007").size(), 5u);
  // The station's clock command once with its B2, then its day set-up: B2, B5 and G7.
  const std::vector<std::string> heard = station->RequestsHeard();
  auto sent = [&](const std::string& command) {
    return std::count_if(heard.begin(), heard.end(), [&](const std::string& request) {
      return request.rfind("y0007" + command, 0) == 0;
    });
  };
  const struct {
    const char* command;
    long times;
  } commands[] = {{"05", 1}, {"B2", 2}, {"B5", 1}, {"G7", 1}, {"B1", 0}};
  for (const auto& c : commands) {
    EXPECT_EQ(sent(c.command), c.times) << c.command << " " << ::testing::PrintToString(heard);
  }
  EXPECT_NE(b.tcp.State(), Winsock::sckConnected);
  for (int32_t nr : {1, 2, 5}) {
    EXPECT_FALSE(
        ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(nr), "SlaveVersion")
            .empty())
        << nr;
  }
  // The readings of the read collectors' meters in their counter files, up to the newest
  // record; in July the counter file's time is the raw time moved by the summer-time hour.
  for (int32_t lznr : {11, 21}) {
    double value = 0;
    int32_t tm = 0;
    EXPECT_EQ(RB6_LetztenWertLesen(lznr, value, tm, 0), 0) << lznr;
    EXPECT_EQ(tm, testing::kFirstRecordTm + 900 * 4 + 3600) << lznr;
  }
  servers.Stop();
}

}  // namespace
}  // namespace orvo
