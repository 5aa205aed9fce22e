#include "orvomaster/program/online_pass_run.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "orvomaster/acquisition/collector_link.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/logger_readout_basis.h"
#include "orvomaster/database/table_fields.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/testing/collector_row_read.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "tests/peers/faults.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

using platform::net::Winsock;
namespace vb = platform::vb;

// The online pass over collector row 1 (the logger).
class OnlinePassRunTest : public testing::CollectorRowRead {
 protected:
  int32_t Pass() {
    int32_t limit = 0;
    return Alle_Tolv_OnlineZStand(d, 1, 0, limit);
  }
};

// A pass from a closed link: the logger read, the row marked, the firmware text in IER and the
// stored memory duration kept (the logger reports none), no clock command, the link closed
// again.
TEST_F(OnlinePassRunTest, ReadsTheLoggerAndClosesTheLinkItOpened) {
  SetIer("Speicherdauer", vb::Variant(60));
  ASSERT_EQ(Pass(), 0) << LetzterFehler;
  EXPECT_EQ(Cell(10), "Ok");
  EXPECT_EQ(Cell(9), "5");
  EXPECT_TRUE(Logged("Fertig T12 5 Datensätze gelesen"));
  EXPECT_EQ(b.logger->DataHeard(6).size(), 0u);
  EXPECT_EQ(ADO_GetTabellenFeld(adobasis, "IER", "iernr", vb::Variant(1), "SlaveVersion"),
            TolvListe[1].SlaveVersion.substr(0, 20));
  ASSERT_EQ(TolvListe[1].HS_Datei[0].HS_AnzDaten, 0);
  EXPECT_EQ(
      vb::CStr(ADO_GetTabellenFeld(adobasis, "IER", "iernr", vb::Variant(1), "Speicherdauer")),
      "60");
  EXPECT_NE(b.tcp.State(), Winsock::sckConnected);
}

// A refused connect: -2, the mail line, nothing in the collector grid, the control closed.
// A silent logger behind a link found open: -3 and the link closed.
TEST_F(OnlinePassRunTest, FailuresLeaveNoLinkOpenAndAFailedConnectNoGridText) {
  SetIer("IP_Port", vb::Variant(1));
  EXPECT_EQ(Pass(), -2);
  EXPECT_TRUE(Logged("Fehler Connect T12"));
  EXPECT_NE(mail.find("Fehler Connect! T12 rc="), std::string::npos);
  for (int32_t col = 0; col < 11; ++col) EXPECT_EQ(Cell(col), "") << col;
  EXPECT_EQ(b.tcp.State(), Winsock::sckClosed);
  SetIer("IP_Port", vb::Variant(b.port));
  TolvListe[1] = testing::LoggerReadoutBasis::Load();

  ASSERT_EQ(ADO_Tolv_Connect(TolvListe[1], b.tcp, b.comm, label), vb::Variant(0));
  b.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
  EXPECT_EQ(Pass(), -3);
  EXPECT_EQ(Cell(10).rfind("Fehler Fehler Slaveinfo lesen! T12 rc = ", 0), 0u) << Cell(10);
  EXPECT_NE(b.tcp.State(), Winsock::sckConnected);
}

// A link found open ("ok" in any case) is used and stays open; the selected collector, the
// same one, takes the record. Another selected collector keeps its record, even at the same
// node.
TEST_F(OnlinePassRunTest, ALinkFoundOpenStaysOpen) {
  ASSERT_EQ(ADO_Tolv_Connect(TolvListe[1], b.tcp, b.comm, label), vb::Variant(0));
  TolvListe[1].Status = "ok";
  AktTolv = TolvListe[1];
  ASSERT_EQ(Pass(), 0) << LetzterFehler;
  EXPECT_EQ(Cell(10), "Ok");
  EXPECT_EQ(b.tcp.State(), Winsock::sckConnected);
  EXPECT_EQ(label.Caption(), "Verbindung zu 12   nicht unterbrochen");
  EXPECT_EQ(AktTolv.HS_Datei[0].HS_PosLastRead, TolvListe[1].HS_Datei[0].HS_PosLastRead);
  AktTolv.iernr = 2;  // another collector at the same node, its link open
  AktTolv.HS_Datei[0].HS_PosLastRead = -7;
  ASSERT_EQ(Pass(), 0);
  EXPECT_EQ(AktTolv.HS_Datei[0].HS_PosLastRead, -7);
  EXPECT_EQ(b.tcp.State(), Winsock::sckConnected);
  EXPECT_EQ(AktTolv.iernr, 2);
  ADO_Tolv_Close(TolvListe[1], b.tcp, b.comm, label);
}

// A run-time error inside the read after the connect: -99 with the error in LetzterFehler and
// nothing in the collector grid; the link the pass opened is closed, a link found open stays
// open.
TEST_F(OnlinePassRunTest, ARunTimeErrorClosesOnlyTheLinkThePassOpened) {
  RunTimeErrorAfterTheConnect([this](Datenholen& broken) {
    int32_t limit = 0;
    const int32_t rc = Alle_Tolv_OnlineZStand(broken, 1, 0, limit);
    EXPECT_TRUE(Logged("Ok Connect T12"));
    return rc;
  });
}

// Node 4651 reads with a time-out of 5 s: set on the collector being read, the selected one
// keeps its own.
TEST_F(OnlinePassRunTest, Node4651ReadsWithAFiveSecondTimeOut) {
  peers::TolvLoggerConfig config;
  config.node = 4651;
  config.inputs = 8;
  config.peak_slots = 24;
  config.first_record_tm = testing::kFirstRecordTm;
  auto logger = std::make_shared<peers::TolvLogger>(config);
  peers::PeerServer server;
  const int port = server.ServeOnTcp(logger);
  server.Start();
  SetIer("IP_Port", vb::Variant(port));
  SetIer("KNOTENADR", vb::Variant(4651));
  AktTolv = TolvTyp();
  AktTolv.iernr = 7;
  AktTolv.TmOutRead = 3.0;
  EXPECT_NE(Pass(), -2) << LetzterFehler;
  EXPECT_EQ(TolvListe[1].TmOutRead, 5.0);
  EXPECT_EQ(AktTolv.TmOutRead, 3.0);
  server.Stop();
}

}  // namespace
}  // namespace orvo
