#include <gtest/gtest.h>

#include <QtCore/QTimer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <chrono>
#include <memory>
#include <string>

#include "orvomaster/acquisition/collector_list.h"
#include "orvomaster/acquisition/state.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/forms/single_collector_panel.h"
#include "orvomaster/program/testing/fetch_cycle_peers.h"
#include "orvomaster/program/testing/single_collector_window.h"
#include "orvomaster/rawtools/forms/import_panel.h"
#include "platform/ui/flex_grid.h"
#include "tests/peers/faults.h"

namespace orvo {
namespace {

// The offscreen main window over logger T12 on loopback, its collector grid filled by the
// collector list loader and row 1 selected.
class MainWindowFetchTest : public ::testing::Test {
 protected:
  MainWindowFetchTest() : peer(24) {
    peer.Records(5);
    Kesk_ListeLadenInFlexgrid(adobasis, *fenster.MSFlexGrid1, "T", "");
    fenster.MSFlexGrid1->SetRow(1);
    fenster.MSFlexGrid1_Click();
  }
  ~MainWindowFetchTest() override { Beschaeftigt = 0; }

  bool Logged(const std::string& text) const {
    for (int32_t row = 1; row < fenster.Grid1->Rows(); ++row) {
      if (fenster.Grid1->TextMatrix(row, 1) == text) return true;
    }
    return false;
  }

  testing::SingleCollectorWindow peer;
  frmZuvereDirere fenster;
};

TEST_F(MainWindowFetchTest, StartDatenholenReadsTheSelectedCollectorAndPutsTheButtonsBack) {
  EXPECT_TRUE(fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdASCIIDatenholenAbbrechen->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdAbbrechenAlle->isVisibleTo(&fenster));
  fenster.cmdASCIIDatenholen->click();
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_TRUE(Logged("Fertig mit Datenholen T12"));
  EXPECT_TRUE(fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster));
  EXPECT_TRUE(fenster.cmdASCIIDatenholen->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdASCIIDatenholenAbbrechen->isVisibleTo(&fenster));
  EXPECT_EQ(fenster.zyklus.VBZNichtberechnen, -1);
  EXPECT_EQ(Beschaeftigt, 0);
}

TEST_F(MainWindowFetchTest, StartClicksAreRefusedWhileTheWindowIsBusy) {
  Beschaeftigt = 1;
  fenster.cmdASCIIDatenholen->click();
  fenster.cmdASCIIDatenholenAlle->click();
  EXPECT_TRUE(Logged("Datenholen läuft bereits"));
  EXPECT_FALSE(Logged("Starte Connect T12"));
  EXPECT_FALSE(Logged("Starte Datenholen alle"));
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 0u);
}

TEST_F(MainWindowFetchTest, StartDatenholenAlleRunsTheCycleFromTheSelectedRow) {
  fenster.Text4[2]->setText("2");
  fenster.cmdASCIIDatenholenAlle->click();
  EXPECT_EQ(testing::LoggerReadoutBasis::Rows().size(), 5u);
  EXPECT_EQ(fenster.MSFlexGrid1->TextMatrix(1, 10), "Ok");
  EXPECT_TRUE(Logged("Datenholen alle beendet"));
  EXPECT_NE(fenster.zyklus.txtMasterMail.find("Starte Datenholen für T12"), std::string::npos);
  EXPECT_EQ(fenster.lbstatus->text().toStdString(), "Fertig");
  EXPECT_FALSE(fenster.cmdAbbrechenAlle->isVisibleTo(&fenster));
}

TEST_F(MainWindowFetchTest, TheCancelButtonsFollowTheirTable) {
  // No run: only the cancel texts.
  fenster.cmdASCIIDatenholenAbbrechen->click();
  EXPECT_EQ(AbbruchAlle, "Abbrechen");
  EXPECT_EQ(AbbruchWahl, "Abbrechen");
  EXPECT_EQ(fenster.zyklus.VBZNichtberechnen, 0);
  // "Alle Abbrechen": the start buttons back, the virtual meters skipped.
  fenster.cmdASCIIDatenholenAlle->hide();
  fenster.cmdAbbrechenAlle->show();
  fenster.cmdAbbrechenAlle->click();
  EXPECT_EQ(AbbruchAlle, "AbbrechenAlle");
  EXPECT_TRUE(fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdAbbrechenAlle->isVisibleTo(&fenster));
  EXPECT_EQ(fenster.zyklus.VBZNichtberechnen, -1);
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

TEST_F(MainWindowFetchTest, Command4QueriesTheVersionsAndTheMemoryRunReadsTheSelectedRow) {
  // Whether the busy flag was seen set while the runs waited for the logger.
  int busy_seen = 0;
  QTimer poll;
  poll.setInterval(5);
  QObject::connect(&poll, &QTimer::timeout, [&] { busy_seen += Beschaeftigt == 1 ? 1 : 0; });
  poll.start();
  fenster.Command4->click();
  EXPECT_GT(busy_seen, 0);
  busy_seen = 0;
  fenster.MSFlexGrid1->SetRow(1);
  fenster.MSFlexGrid1->SetCol(1);
  EXPECT_EQ(fenster.MSFlexGrid1->CellBackColor(), 65280);
  EXPECT_TRUE(fenster.Command4->isVisibleTo(&fenster));
  EXPECT_EQ(Beschaeftigt, 0);

  fenster.MSFlexGrid1->SetRow(1);
  fenster.cmdSpeicherAuslesenAlle->click();
  poll.stop();
  EXPECT_GT(busy_seen, 0);
  EXPECT_GT(testing::LoggerReadoutBasis::Rows().size(), 0u);
  EXPECT_TRUE(fenster.cmdSpeicherAuslesenAlle->isVisibleTo(&fenster));
  EXPECT_FALSE(fenster.cmdSpeicherAuslesenAlleAbbrechen->isVisibleTo(&fenster));
  EXPECT_EQ(Beschaeftigt, 0);

  // Refused while busy.
  Beschaeftigt = 1;
  const size_t lines = static_cast<size_t>(fenster.Grid1->Rows());
  fenster.Command4->click();
  EXPECT_EQ(static_cast<size_t>(fenster.Grid1->Rows()), lines + 1);
  EXPECT_TRUE(Logged("Datenholen läuft bereits"));
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

// The cancel buttons clicked while logger T12 is late with the answer to its first record
// request (every answer comes 300 ms late): the click is served while the readout waits, and
// a start click then is refused. T15 is a second collector on the same logger. Cases: the
// cycle with "Datenholen Abbrechen" (the walk goes on with T15), the cycle with "Alle
// Abbrechen" (the walk ends), the single run with "Datenholen Abbrechen".
TEST_F(MainWindowFetchTest, CancelClicksDuringALateAnswerFollowTheButtonTable) {
  const struct {
    const char* name;
    bool cycle;
    bool all;
    bool t15_read;
  } cases[] = {{"cycle, Datenholen Abbrechen", true, false, true},
               {"cycle, Alle Abbrechen", true, true, false},
               {"single run, Datenholen Abbrechen", false, false, false}};
  peer.basis.Basis(
      {"INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
       "IP_Port, TmOutRead, TmOutConnect) VALUES (2, 'T15', 12, 'TCP', '127.0.0.1', 8, 'Tolv', " +
       std::to_string(peer.port) + ", 1, 2)"});
  peer.Records(8);
  peers::Fault late = peers::Fault::Of(peers::FaultKind::kLate);
  late.pause = std::chrono::milliseconds(300);
  peer.logger->faults().SetAlways(late);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rohdaten.Execute("DELETE FROM T12");
    rohdaten.Execute("DELETE FROM MinMaxTm");
    Kesk_ListeLadenInFlexgrid(adobasis, *fenster.MSFlexGrid1, "T", "");
    fenster.MSFlexGrid1->SetRow(1);
    fenster.MSFlexGrid1_Click();
    fenster.zyklus.txtMasterMail.clear();
    fenster.zyklus.txtMasterMailFehler.clear();
    fenster.Grid1->SetRows(1);

    // Served by the readout's wait for the late record: the cancel click, then the start
    // buttons, shown again at once, are clicked.
    bool clicked = false;
    bool shown_at_once = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (clicked || !Logged("Starte lesen T12 von Pos 1")) return;
      clicked = true;
      (c.all ? fenster.cmdAbbrechenAlle : fenster.cmdASCIIDatenholenAbbrechen)->click();
      shown_at_once = fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster) &&
                      fenster.cmdASCIIDatenholen->isVisibleTo(&fenster);
      fenster.cmdASCIIDatenholenAlle->click();
      fenster.cmdASCIIDatenholen->click();
    });
    poll.start();
    (c.cycle ? fenster.cmdASCIIDatenholenAlle : fenster.cmdASCIIDatenholen)->click();
    poll.stop();

    ASSERT_TRUE(clicked);
    EXPECT_TRUE(shown_at_once);
    EXPECT_TRUE(Logged("Daten holen abgebrochen "));
    EXPECT_TRUE(Logged("Datenholen läuft bereits"));
    EXPECT_LT(testing::LoggerReadoutBasis::Rows().size(), 8u);
    const std::string& mail = fenster.zyklus.txtMasterMail;
    EXPECT_EQ(mail.find("Starte Datenholen für T15") != std::string::npos, c.t15_read) << mail;
    if (c.cycle) {
      EXPECT_TRUE(Logged("VBZ NICHT berechnen"));
      EXPECT_FALSE(Logged("Fertig VBZ berechnen"));
      EXPECT_EQ(fenster.zyklus.txtMasterMailFehler, "");
    }
    // At rest afterwards.
    EXPECT_TRUE(fenster.cmdASCIIDatenholenAlle->isVisibleTo(&fenster));
    EXPECT_TRUE(fenster.cmdASCIIDatenholen->isVisibleTo(&fenster));
    EXPECT_FALSE(fenster.cmdASCIIDatenholenAbbrechen->isVisibleTo(&fenster));
    EXPECT_FALSE(fenster.cmdAbbrechenAlle->isVisibleTo(&fenster));
    EXPECT_EQ(Beschaeftigt, 0);
    EXPECT_FALSE(fenster.zyklus.laeuft);
  }
}

}  // namespace
}  // namespace orvo

namespace orvo {
namespace {

// The window's single-collector panel writes its progress into Label3(7) of the import frame,
// and reads one memory file of station Z0007 (twenty records) only up to the record limit
// that the last cycle took from Text3.
TEST_F(MainWindowFetchTest, Frame2ShowsItsProgressInLabel3AndKeepsTheCyclesRecordLimit) {
  auto* panel = dynamic_cast<Frame2*>(fenster.Frame2);
  ASSERT_NE(panel, nullptr);
  panel->cmdTolvConnect->click();
  EXPECT_EQ(fenster.frame6->Label3[7]->text().toStdString(), "Slave-Info gelesen T12");
  panel->cmdTolvClose->click();

  peer.Records(20);
  std::shared_ptr<peers::V2Station> station = testing::FetchCyclePeers::Station(20);
  peers::PeerServer server;
  const int port = server.ServeOnTcp(station);
  server.Start();
  peer.basis.Basis(
      {"INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, IERTyp, "
       "IP_Port, TmOutRead, TmOutConnect) VALUES (5, 'Z0007', '0007', 'TCP', '127.0.0.1', 2, "
       "'Quelm', " +
       std::to_string(port) + ", 1, 2)"});
  Kesk_ListeLadenInFlexgrid(adobasis, *fenster.MSFlexGrid1, "T;Z", "");
  ASSERT_EQ(fenster.MSFlexGrid1->TextMatrix(2, 1), "Z0007");
  fenster.MSFlexGrid1->SetRow(2);
  fenster.MSFlexGrid1_Click();
  fenster.zyklus.MaxDatensaetzeProLauf = 3;  // as a cycle leaves it from Text3
  panel->cmdTolvConnect->click();
  EXPECT_EQ(fenster.frame6->Label3[7]->text().toStdString(), "Slave-Info gelesen Z0007");
  const TolvTyp& record = TolvListe.at(2);
  int32_t file_row = 0;
  for (size_t i = 0; i < record.HS_Datei.size() && file_row == 0; ++i) {
    if (record.HS_Datei[i].HS_Nr == 4) file_row = static_cast<int32_t>(i) + 1;
  }
  ASSERT_GT(file_row, 0);
  panel->MSFlexGrid6->SetRow(file_row);
  panel->Text12[0]->setText("1");
  panel->cmdEineHS_DateiLesen->click();
  panel->cmdTolvClose->click();
  server.Stop();

  // The station's counter inputs (its file 4) are stored as file 0 of its raw table.
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM FROM Z0007 WHERE DateiNr = 0").size(), 3u);
  EXPECT_TRUE(Logged("MaxSätze gelesen."));
}

}  // namespace
}  // namespace orvo
