#include "orvomaster/acquisition/collector_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "orvomaster/acquisition/link_host.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/devices/testing/link_peers.h"
#include "orvomaster/devices/testing/quelm_station_peer.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/state.h"
#include "platform/db/sqlite_backend.h"
#include "tests/peers/peer_server.h"
#include "tests/peers/tolv_logger.h"

namespace orvo {
namespace {

// The basis of Mandant 005 with a Tolv logger served on loopback, a Tolv collector whose port
// nobody listens on, and a Kesk module (not checked); an export database beside it.
class CollectorCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    logger_ = std::make_shared<peers::TolvLogger>(peers::TolvLoggerConfig{.serial = "80815"});
    const int port = server_.ServeOnTcp(logger_);
    server_.Start();
    rohdatenTyp = 1;
    const std::string row =
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
        "IP_Port, TmOutRead, TmOutConnect) VALUES ";
    basis_.Basis({
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        row + "(1, 'T1', 12, 'TCP', '127.0.0.1', 16, 'Tolv', " + std::to_string(port) + ", 1, 2)",
        row + "(2, 'T2', 12, 'TCP', '127.0.0.1', 16, 'Tolv', " +
            std::to_string(testing::ClosedLoopbackPort()) + ", 1, 1)",
        row + "(3, 'S3', 12, 'TCP', '127.0.0.1', 4, 'Kesk', " + std::to_string(port) + ", 1, 1)",
    });
    const std::string export_file = basis_ / "DB005/Export.mdb";
    platform::db::OpenSqliteSession(export_file, /*create=*/true);
    adoExport.Open(MeterBasis::Jet(export_file));
    adoExportTyp = 1;
    Kommandozeile = "-M005";
    // The link's waits read the program's clock: it runs on from the basis' moment.
    testing::SetRunningClock(MandantStartFolder::DefaultNow());
  }
  void TearDown() override {
    ResetLinkHost();
    ResetPortalState();
    ResetDevicesState();
    server_.Stop();
  }

  peers::PeerServer server_;
  std::shared_ptr<peers::TolvLogger> logger_;
  CollectorBasis basis_;
};

TEST_F(CollectorCheckTest, ReadsEachTolvCollectorOnTcp) {
  std::ostringstream out;
  EXPECT_EQ(CheckTolvCollectors(out), 1);

  const int slot = logger_->CurrentSlot(0);
  int32_t tm = static_cast<int32_t>(logger_->RecordTm(0, slot));
  std::string expected = "Datensammler T1: Seriennummer 80815, neuester Satz " + TmToText(tm);
  // Input i of the record at index k holds i * 1000 + k.
  const int64_t k = (tm - 1'700'000'000) / 900;
  for (int i = 1; i <= 16; ++i) expected += " " + std::to_string(i * 1000 + k);
  std::istringstream lines(out.str());
  std::string first, second, rest;
  std::getline(lines, first);
  std::getline(lines, second);
  EXPECT_EQ(first, expected);
  EXPECT_EQ(second.rfind("Datensammler T2: keine Verbindung", 0), 0u) << second;
  EXPECT_FALSE(std::getline(lines, rest)) << rest;  // the Kesk module is not checked
  // Each link is closed again.
  EXPECT_NE(frmVerbindung().Winsock1().State(), platform::net::Winsock::sckConnected);
}

}  // namespace
}  // namespace orvo
