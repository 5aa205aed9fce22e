#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/fetch_cycle.h"
#include "orvomaster/program/testing/logger_cycle_window.h"
#include "platform/ui/flex_grid.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/v2_station.h"

// For tests of a fetch cycle over peers of every family: the collector list of a basis (Mandant
// 005) with T12, a Tolv logger; S20, a Kesk module; T13, whose port refuses; T14, whose address
// is "GESCHLOSSEN"; Z0007, a Quelm station; each served on loopback where it answers, with
// five quarter-hour records from kFirstRecordTm on. Meters 11, 21 and 71 sit on the first
// inputs of T12, S20 and Z0007. `extra_ier` adds to each IER row's column list and values (e.g. a
// databox). The window's part is played by plain values; the list is loaded with Load().
namespace orvo::testing {

// 01.01.1980 as Tm: the start of a station's clock.
inline constexpr int64_t kStationEpoch = 315532800;

class FetchCyclePeers : public LoggerCycleWindow {
 public:
  FetchCyclePeers() {
    peers::KeskV3Config kesk_config;
    kesk_config.address = "0020";
    kesk_config.inputs = 4;
    for (int64_t k = 0; k < 5; ++k) kesk_config.peak_ring.push_back(kFirstRecordTm + 900 * k);
    kesk_config.clock = kFirstRecordTm + 900 * 4 + 60;
    kesk = std::make_shared<peers::KeskV3Module>(kesk_config);
    station = Station(5);
    kesk_port = servers.ServeOnTcp(kesk);
    station_port = servers.ServeOnTcp(station);
    servers.Start();
    f.Titel = "OrvoMaster";
    f.Durchlaeufe = "2";
    f.Uhrzeitsetzen = 1;
    f.TastenLaufend = [](bool) {};
    f.ZaehlerdateienInTabelle = [] {};
  }
  ~FetchCyclePeers() { servers.Stop(); }

  // Station 0007 with `records` quarter-hour records of two values from kFirstRecordTm on in
  // memory file 4, its clock a minute past the newest (station time counts from 01.01.1980).
  static std::shared_ptr<peers::V2Station> Station(int64_t records) {
    peers::V2StationConfig config;
    config.family = peers::V2Family::kQuelm;
    config.address = "0007";
    auto station = std::make_shared<peers::V2Station>(config);
    std::vector<std::string> g1(37, "0");
    g1[0] = std::to_string(kFirstRecordTm + 900 * (records - 1) + 60 - kStationEpoch);
    g1[10] = "1";
    station->SetAnswer("G1", g1);
    station->SetAnswer("G8", {"1", "0", "0", "0", "0", "0", "V3.1", "2024", "0", "8", "2", "0", "4",
                              "0", "16", "0", "0", "2"});
    station->SetAnswer("G7", {"100", "200", "0", "0", "0", "0", "0"});
    station->memory().SetFile(4, 100);
    for (int64_t k = 0; k < records; ++k) {
      station->memory().Add(4, kFirstRecordTm + 900 * k - kStationEpoch, {k, 10 * k});
    }
    return station;
  }

  // The other collectors and the meters into the basis, then the collector list loaded with
  // row 1 selected. `databoxes` gives T12, S20, T13, T14 and Z0007 the databoxes 1 to 5.
  void Load(bool databoxes = false) {
    const std::string row =
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES ";
    b.basis.Basis({
        row + "(2, 'S20', '0020', 'TCP', '127.0.0.1', 4, 'Kesk', " + std::to_string(kesk_port) +
            ", 1, 2)",
        row + "(3, 'T13', 13, 'TCP', '127.0.0.1', 8, 'Tolv', " +
            std::to_string(ClosedLoopbackPort()) + ", 1, 1)",
        row + "(4, 'T14', 14, 'TCP', 'GESCHLOSSEN', 8, 'Tolv', 1, 1, 1)",
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (11, 'T12', 1)",
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (21, 'S20', 1)",
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (71, 'Z0007', 1)",
        row + "(5, 'Z0007', '0007', 'TCP', '127.0.0.1', 2, 'Quelm', " +
            std::to_string(station_port) + ", 1, 2)",
    });
    if (databoxes) {
      for (int nr = 1; nr <= 5; ++nr) {
        b.basis.Basis({"UPDATE IER SET Databox_id = " + std::to_string(nr) +
                       " WHERE iernr = " + std::to_string(nr)});
      }
    }
    Kesk_ListeLadenInFlexgrid(adobasis, collectors, "S;T;Z", "");
    ASSERT_EQ(collectors.Rows(), 6) << LetzterFehler;
    collectors.SetRow(1);
  }

  // "name=column 10" of every row.
  std::vector<std::string> Marks() const {
    std::vector<std::string> marks;
    for (int32_t r = 1; r < collectors.Rows(); ++r) {
      marks.push_back(collectors.TextMatrix(r, 1) + "=" + collectors.TextMatrix(r, 10));
    }
    return marks;
  }
  // How often the station heard `command`.
  long StationHeard(const std::string& command) const {
    const std::vector<std::string> heard = station->RequestsHeard();
    return std::count_if(heard.begin(), heard.end(), [&](const std::string& request) {
      return request.rfind("y0007" + command, 0) == 0;
    });
  }

  std::shared_ptr<peers::KeskV3Module> kesk;
  std::shared_ptr<peers::V2Station> station;
  peers::PeerServer servers;
  int kesk_port = 0;
  int station_port = 0;
};

}  // namespace orvo::testing
