/*
 * Tests the single-collector panel (Frame2) by building a SingleCollectorWindow, which holds the
 * panel, its status label, frames and a simulated logger, and then calling the panel's click
 * handlers directly. Each test stores records in the logger with Records, clicks Connect before
 * any handler that needs a link, and usually clicks Close at the end. The results are read from
 * which buttons are hidden, the status label, the log (Log), the screen lines (Bildschirm), the
 * message texts gathered in meldungen and the collector record returned by Sammler. Each message
 * box gets the answer held in antwort.
 */
#include "orvomaster/program/forms/single_collector_panel.h"

#include <gtest/gtest.h>

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/testing/single_collector_window.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

using testing::kFirstRecordTm;
using testing::SingleCollectorWindow;

// Connect hidden or shown, Close hidden or shown, the collector grid's frame enabled.
struct Knoepfe {
  bool connect;
  bool close;
  bool frame1;
  // The defaulted comparison lets EXPECT_EQ compare whole button states, and the operator<< below
  // prints them when a check fails.
  bool operator==(const Knoepfe&) const = default;
};
// Streams the bools without boolalpha, so they print as 1 or 0, and a failed check shows which of
// the three flags differs.
std::ostream& operator<<(std::ostream& out, const Knoepfe& k) {
  return out << "Connect " << k.connect << ", Close " << k.close << ", Frame1 " << k.frame1;
}
// A button counts as shown when it is not hidden itself, whether or not the panel around it is
// visible.
Knoepfe Zustand(const SingleCollectorWindow& w) {
  return {!w.panel->cmdTolvConnect->isHidden(), !w.panel->cmdTolvClose->isHidden(),
          w.Frame1->isEnabled()};
}

// True when any line contains `text` as a substring; an empty list gives false.
bool Haelt(const std::vector<std::string>& zeilen, const std::string& text) {
  return std::any_of(zeilen.begin(), zeilen.end(),
                     [&](const std::string& z) { return z.find(text) != std::string::npos; });
}

std::string Text(const QLineEdit* box) { return box->text().toStdString(); }

// The records are stored up to the 100th, so the logger's memory holds positions 1 to 100.
constexpr int kRecords = 100;

// Each case sets up a fault before Connect and then checks the buttons. Cases that end with Close
// hidden leave the link open, and the test checks the collector's status. The other cases are
// closed and must return to the start state.
TEST(SingleCollectorPanelTest, ButtonsFollowTheLinkAfterConnect) {
  struct Case {
    const char* name;
    // Changes the window or the collector record before Connect; the empty lambda leaves
    // everything working.
    std::function<void(SingleCollectorWindow&)> fault;
    Knoepfe after;
    // Text that must appear somewhere in the log after Connect.
    const char* admin_line;
  };
  const std::vector<Case> cases = {
      {"Verbindung und Slave-Info gelesen",
       [](SingleCollectorWindow&) {},
       {false, true, false},
       "cmd_Tolv_ReadSlaveinfo_Click"},
      // Nothing listens on port 1: the half-opened link can still be closed.
      {"Verbindung abgelehnt",
       [](SingleCollectorWindow&) { SingleCollectorWindow::Sammler().IP_Port = 1; },
       {false, true, true},
       "FEHLER Quelm_Alle_Connect rc = "},
      {"Logger schweigt",
       [](SingleCollectorWindow& w) {
         // The link opens, but the logger does not answer, so reading the slave information fails.
         w.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
       },
       {true, false, true},
       "FEHLER cmd_Tolv_ReadSlaveinfo_Click rc = "},
      {"falsche Prüfsumme",
       [](SingleCollectorWindow& w) {
         // The logger's answers carry a bad checksum, so reading the slave information fails just
         // as with a silent logger.
         w.logger->faults().SetAlways(peers::Fault::Of(peers::FaultKind::kBadChecksum));
       },
       {true, false, true},
       "FEHLER cmd_Tolv_ReadSlaveinfo_Click rc = "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case builds its own window and stores the records again, so a fault set in one case
    // does not reach the next.
    SingleCollectorWindow w;
    w.Records(kRecords);
    LogSchalter[0] = -1;
    // Before Connect, only Connect is shown and the collector grid's frame is enabled.
    EXPECT_EQ(Zustand(w), (Knoepfe{true, false, true}));
    c.fault(w);
    w.panel->cmdTolvConnect_Click();
    // On failure, the status label and the collector's status are printed to show why.
    EXPECT_EQ(Zustand(w), c.after) << w.lbstatusLabel->text().toStdString() << " "
                                   << SingleCollectorWindow::Sammler().Status.str();
    EXPECT_NE(w.Log().find(c.admin_line), std::string::npos) << w.Log();
    if (!c.after.close) {
      // The slave information failed on an open link, which stays open.
      EXPECT_EQ(SingleCollectorWindow::Sammler().Status.str().substr(0, 2), "OK");
    } else {
      // Closing must bring back the start buttons and the no-link text, even after a refused
      // connect.
      w.panel->cmdTolvClose_Click();
      EXPECT_EQ(Zustand(w), (Knoepfe{true, false, true}));
      EXPECT_EQ(w.lbstatusLabel->text().toStdString(), "Keine Verbindung!");
    }
  }
}

TEST(SingleCollectorPanelTest, ConnectShowsTheSlaveInformationOfALogger) {
  SingleCollectorWindow w;
  w.Records(kRecords);
  w.panel->cmdTolvConnect_Click();
  EXPECT_EQ(w.Label3_7->text().toStdString(), "Slave-Info gelesen T12");
  EXPECT_TRUE(Haelt(w.Bildschirm(), "12  Slave Info Ok")) << w.Bildschirm().front();
  EXPECT_GT(w.panel->MSFlexGrid2->Rows(), 2);
  // Both checks show the slave information was drawn into the panel's grids.
  EXPECT_EQ(w.panel->MSFlexGrid3->Rows(), 30);            // the memory positions of a logger
  EXPECT_EQ(w.panel->MSFlexGrid6->TextMatrix(1, 0), "");  // no memory files
  // Saves an image of the panel as Connect filled it, while the link is still open.
  platform::ui::testing::SaveSnapshot(*w.panel, "single_collector_panel");
  w.panel->cmdTolvClose_Click();
}

// A clock difference above 9000 s is reported; one far behind is not. A Tolv logger's slave
// information leaves the difference alone while its clock is not lost.
TEST(SingleCollectorPanelTest, AClockTooFarBehindIsReported) {
  struct Case {
    int32_t diff;
    bool reported;
  };
  for (const Case c : {Case{9000, false}, Case{9001, true}, Case{-20000, false}}) {
    SCOPED_TRACE(c.diff);
    SingleCollectorWindow w;
    w.Records(kRecords);
    // The difference is put on the collector record before Connect. The ASSERT after Connect
    // checks that the slave information left it as set, so the report depends only on this value.
    SingleCollectorWindow::Sammler().TimeDiff = c.diff;
    w.panel->cmdTolvConnect_Click();
    ASSERT_EQ(SingleCollectorWindow::Sammler().TimeDiff, c.diff);
    const std::string zeile = "Fehlerhafte Uhrzeit im T12";
    // The report line must reach both the log and the screen, or neither of them.
    EXPECT_EQ(w.Log().find(zeile) != std::string::npos, c.reported);
    EXPECT_EQ(Haelt(w.Bildschirm(), zeile), c.reported);
    w.panel->cmdTolvClose_Click();
  }
}

TEST(SingleCollectorPanelTest, HsDateiLesenReadsTheRangeOfALoggerIntoItsRawTable) {
  SingleCollectorWindow w;
  w.Records(kRecords);
  w.Frame4->show();
  w.panel->hide();

  // With the link closed nothing is asked.
  const size_t heard = w.logger->DataHeard(9).size();
  w.panel->cmdEineHS_DateiLesen_Click();
  EXPECT_EQ(w.meldungen, std::vector<std::string>{"Kein Connect"});
  EXPECT_EQ(w.logger->DataHeard(9).size(), heard);
  // Without a link, the click also switches back: Frame4 is hidden and the panel is shown again.
  EXPECT_TRUE(w.Frame4->isHidden());
  EXPECT_FALSE(w.panel->isHidden());

  w.panel->cmdTolvConnect_Click();
  // Von is 3 and Bis is 5, and the confirmation question repeats both.
  w.panel->Text12[0]->setText("3");
  w.panel->Text12[1]->setText("5");
  w.meldungen.clear();
  // Answering No ends the handler after the question, so no rows arrive.
  w.antwort = platform::ui::vbNo;
  w.panel->cmdEineHS_DateiLesen_Click();
  EXPECT_EQ(w.meldungen,
            std::vector<std::string>{
                "Soll das Datenholen für das Tolv T12 Von = 3 Bis = 5 gestartet werden?"});
  EXPECT_TRUE(w.Rows().empty());

  w.antwort = platform::ui::vbYes;
  w.panel->cmdEineHS_DateiLesen_Click();
  // The three positions 3, 4 and 5 must give exactly the rows that RecordRows(2, 4) returns.
  EXPECT_EQ(w.Rows(), w.RecordRows(2, 4));
  EXPECT_NE(w.Log().find("T12 Starte Datenholen von 3 bis 5"), std::string::npos);
  // Once the fetch is done, the button is shown again.
  EXPECT_FALSE(w.panel->cmdEineHS_DateiLesen->isHidden());
  w.panel->cmdTolvClose_Click();
}

// A station's question names the selected file's number, 4 for a file numbered 0; no link is
// needed to be asked.
TEST(SingleCollectorPanelTest, HsDateiLesenAsksForAStationsSelectedFile) {
  SingleCollectorWindow w;
  TolvTyp& station = SingleCollectorWindow::Sammler();
  station.iername = "Z4651";
  station.Status = "Ok";
  station.HS_Datei[1].HS_Nr = 0;
  w.panel->MSFlexGrid6->SetCols(6);
  w.panel->MSFlexGrid6->SetRows(3);
  // Grid row 2 selects HS_Datei[1], the file with number 0, so the question names DateiNr 4 and
  // the Von box's 7.
  w.panel->MSFlexGrid6->SetRow(2);
  w.panel->Text12[0]->setText("7");
  // Answering No means only the question's text is checked.
  w.antwort = platform::ui::vbNo;
  w.panel->cmdEineHS_DateiLesen_Click();
  EXPECT_EQ(w.meldungen,
            std::vector<std::string>{"Soll das Datenholen für das Tolv Z4651 für DateiNr 4  ab "
                                     "Speicherplatz 7 gestartet werden?"});
}

TEST(SingleCollectorPanelTest, SlaveInfoEinAusShowsThenHidesThePanel) {
  SingleCollectorWindow w;
  w.panel->hide();
  // The panel is moved away from x 0, so the later check proves that showing it puts it back at x
  // 0.
  w.panel->move(300, 20);
  AktTolv.HS_Datei[2].HS_Nr = 5;
  AktTolv.HS_Datei[2].HS_PosLastRead = 321;
  platform::ui::FlexGrid& grid = *w.panel->MSFlexGrid6;
  grid.SetCols(6);
  grid.SetRows(4);
  // Row 3 selects HS_Datei[2]. Its column 3 holds start 0, so Von takes HS_PosLastRead 321, column
  // 5's 17 becomes Bis and the file's number 5 fills the third box.
  grid.SetTextMatrix(3, 3, "0");
  grid.SetTextMatrix(3, 5, "17");
  grid.SetRow(3);

  w.panel->cmdSlaveInfoEinAus_Click();
  EXPECT_FALSE(w.panel->isHidden());
  EXPECT_EQ(w.panel->x(), 0);
  EXPECT_EQ(w.panel->title().toStdString(), "Slaveinfo");
  EXPECT_TRUE(w.Frame4->isHidden());
  EXPECT_TRUE(w.Frame6->isHidden());
  EXPECT_GT(w.panel->MSFlexGrid2->Rows(), 2);
  EXPECT_EQ(Text(w.panel->Text12[0]), "321");  // start 0: the file's last read position
  EXPECT_EQ(Text(w.panel->Text12[1]), "17");
  EXPECT_EQ(Text(w.panel->Text12[2]), "5");

  w.panel->cmdSlaveInfoEinAus_Click();
  EXPECT_TRUE(w.panel->isHidden());

  // Boxes the operator has filled are left as they are.
  w.panel->Text12[0]->setText("9");
  w.panel->cmdSlaveInfoEinAus_Click();
  EXPECT_EQ(Text(w.panel->Text12[0]), "9");
}

TEST(SingleCollectorPanelTest, ReadAllWorksOnACopyAndEndsAsAfterStop) {
  SingleCollectorWindow w;
  w.Records(kRecords);
  w.panel->cmdTolvConnect_Click();
  TolvTyp& record = SingleCollectorWindow::Sammler();
  // The list's record gets version 3.0. The run works on AktTolv, which gets the logger's "2,1",
  // and the list's record keeps "3.0".
  record.SlaveVersion = "3.0";
  // Peak positions 1 to 3: the label ends at position 3 and the day file gets three lines.
  record.PeakDatenVonSpeicherPlatz = 1;
  record.PeakAktSpeicherPlatz = 3;
  w.panel->cmdReadSpeicher_Click();
  EXPECT_EQ(AktTolv.SlaveVersion, "2,1");
  EXPECT_EQ(record.SlaveVersion, "3.0");
  EXPECT_EQ(w.panel->Label4_0->text().toStdString().rfind("Lese 3 von ", 0), 0u);
  EXPECT_FALSE(w.panel->cmdReadSpeicher->isHidden());
  EXPECT_TRUE(w.panel->cmdStoppReadAll->isHidden());
  // After a normal end, AbbruchAlle holds the text Abbrechen, with the Read button shown and Stop
  // hidden.
  EXPECT_EQ(AbbruchAlle, "Abbrechen");
  // The collector's day file is read back to count the lines the run wrote.
  std::ifstream day(DatenPath + "T12/T12_0_240701.txt");
  int lines = 0;
  for (std::string line; std::getline(day, line);) ++lines;
  EXPECT_EQ(lines, 3);
  w.panel->cmdTolvClose_Click();
}

// Without a selected collector every handler reports its error and the program goes on.
TEST(SingleCollectorPanelTest, HandlersReportTheirErrorsAndGoOn) {
  SingleCollectorWindow w;
  // Pointing at row 7, which holds no collector, sends every handler into its error path.
  w.aktTolvZeile = 7;
  // Each handler is paired with the name that its error text must start with.
  const std::vector<std::pair<const char*, void (Frame2::*)()>> handlers = {
      {"cmdTolvConnect_Click", &Frame2::cmdTolvConnect_Click},
      {"cmdTolvClose_Click", &Frame2::cmdTolvClose_Click},
      {"cmd_Tolv_ReadSlaveinfo_Click", &Frame2::cmd_Tolv_ReadSlaveinfo_Click},
      {"cmdEineHS_DateiLesen_Click", &Frame2::cmdEineHS_DateiLesen_Click},
      {"cmdSlaveInfoEinAus_Click", &Frame2::cmdSlaveInfoEinAus_Click},
      {"cmdReadSpeicher_Click", &Frame2::cmdReadSpeicher_Click},
  };
  for (const auto& [name, handler] : handlers) {
    SCOPED_TRACE(name);
    w.panel->hide();
    (w.panel->*handler)();
    const std::string status = w.lbstatusLabel->text().toStdString();
    // rfind from position 0 checks the prefix "Fehler in <name> : " without searching further.
    EXPECT_EQ(status.rfind(std::string("Fehler in ") + name + " : ", 0), 0u) << status;
    // The same error text must also be in the log.
    EXPECT_NE(w.Log().find(status), std::string::npos);
  }
  // After all the errors, the buttons are as after Stop, and no message box was raised.
  EXPECT_FALSE(w.panel->cmdReadSpeicher->isHidden());
  EXPECT_TRUE(w.panel->cmdStoppReadAll->isHidden());
  EXPECT_TRUE(w.meldungen.empty());
}

}  // namespace
}  // namespace orvo
