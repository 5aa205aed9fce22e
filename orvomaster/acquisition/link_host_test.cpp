/*
 * Tests the shared LinkHost on a basis of Mandant 005 with two TCP collectors and an SQLite export
 * database beside it. One test checks that the first request loads the collector list and the
 * online table once; the other checks that the load keeps the main window's list selection.
 * TearDown drops the host and the portal state, so each test starts a fresh load.
 */
#include "orvomaster/acquisition/link_host.h"

#include <gtest/gtest.h>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/state.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

// The basis of Mandant 005 with two collectors, and an export database on the embedded
// engine beside it.
class LinkHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rohdatenTyp = 1;
    basis_.Basis({
        "INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp) "
        "VALUES (2, 'T2', 12, 'TCP', '127.0.0.1', 4, 'Tolv')",
        "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp) "
        "VALUES (1, 'S1', 11, 'TCP', '127.0.0.1', 4, 'Kesk')",
    });
    const std::string export_file = basis_ / "DB005/Export.mdb";
    platform::db::OpenSqliteSession(export_file, /*create=*/true);
    adoExport.Open(MeterBasis::Jet(export_file));
    adoExportTyp = 1;
    Kommandozeile = "-M005";  // the start connection reads the Mandant from the command line
  }
  void TearDown() override {
    ResetLinkHost();
    ResetPortalState();
  }

  CollectorBasis basis_;
};

TEST_F(LinkHostTest, TheHostKeepsTheMainWindowsSelection) {
  platform::ui::FlexGrid main_grid;
  // The prefix "T;" selects only T2, so the list holds the header row and T2. A load with all
  // collectors would give three rows.
  Kesk_ListeLadenInFlexgrid(adobasis, main_grid, "T;", "");
  ASSERT_EQ(TolvListe.size(), 2u);
  frmVerbindung().Comm1();
  ASSERT_EQ(TolvListe.size(), 2u);
  EXPECT_EQ(TolvListe[1].iername, "T2");
}

TEST_F(LinkHostTest, TheFirstRequestLoadsTheHostOnce) {
  platform::net::Winsock& socket = frmVerbindung().Winsock1();
  std::vector<std::string> names;
  for (const TolvTyp& tolv : TolvListe) names.push_back(tolv.iername);
  EXPECT_EQ(names, (std::vector<std::string>{"", "S1", "T2"}));  // row 0 is the header
  EXPECT_NO_THROW(adoExport.Execute("SELECT * FROM Lumio_Online_005"));
  EXPECT_EQ(rsOnlineLog.State(), 1);

  // After the list is cleared, it stays empty through further requests, which shows LoadOnce does
  // not run a second time.
  TolvListe.clear();
  EXPECT_EQ(&frmVerbindung().Winsock1(), &socket);
  frmVerbindung().Comm1();
  EXPECT_TRUE(TolvListe.empty());  // no second load
}

}  // namespace
}  // namespace orvo
