#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/fetch_cycle.h"
#include "platform/ui/flex_grid.h"
#include "tests/peers/kesk_v3.h"
#include "tests/peers/peer_server.h"

namespace orvo {
namespace {

using platform::net::Winsock;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// One fetch cycle of two passes with clock setting over the collector list of a basis: T12, a
// Tolv logger; S20, a Kesk module; T13, whose port refuses; T14, whose address is "GESCHLOSSEN";
// each served on loopback where it answers.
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
  peers::PeerServer servers;
  const int kesk_port = servers.ServeOnTcp(kesk);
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
  });

  platform::ui::FlexGrid collectors;
  Kesk_ListeLadenInFlexgrid(adobasis, collectors, "S;T", "");
  ASSERT_EQ(collectors.Rows(), 5) << LetzterFehler;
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
  EXPECT_EQ(marks, (std::vector<std::string>{"S20=Ok", "T12=Ok", "T13=", "T14=OK"}))
      << z.txtMasterMail;
  EXPECT_EQ(Count(z.txtMasterMail, "Starte Datenholen für T13"), 2);
  EXPECT_EQ(Count(z.txtMasterMail, "Fehler Connect! T13"), 2);
  EXPECT_EQ(z.txtMasterMailFehler, "_Fehler festgestellt");
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(b.logger->DataHeard(6).size(), 1u);
  EXPECT_NE(b.tcp.State(), Winsock::sckConnected);
  for (int32_t nr : {1, 2}) {
    EXPECT_FALSE(ADO_GetTabellenFeld(adobasis, "IER", "iernr", platform::vb::Variant(nr),
                                     "SlaveVersion")
                     .empty())
        << nr;
  }
  servers.Stop();
}

}  // namespace
}  // namespace orvo
