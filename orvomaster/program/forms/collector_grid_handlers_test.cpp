/*
 * Drives the click and double-click handlers of the main window's collector grid against a fixture
 * that builds four TCP collectors, two meters with counter files and an embedded portal database,
 * then opens the window. Each test prepares global state (AktTolv, TolvListe, MandantNr, the open
 * connections), fires Klick or Doppelklick, and checks the grid selection, the global records, the
 * log grid Grid1, the basis log text and the recorded message boxes. Klick calls the click handler
 * directly. Doppelklick sends real mouse events to the grid viewport, so the widget's own
 * double-click path runs.
 */
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QPushButton>
#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/state.h"
#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/connections.h"
#include "orvomaster/program/forms/main_window.h"
#include "orvomaster/program/testing/collector_window.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;

// 07.11.2011 00:00:00 and the next day, as Tm.
constexpr int32_t kTm07112011 = 1320624000;
// Seconds in one day (24 × 3600), added to Tm values to step a whole day.
constexpr int32_t kTag = 86400;

// The main window on Mandant 005 (CollectorBasis) with four TCP collectors in the grid: "S1"
// and "S12" share node address 0101 on links of their own, "Sz05" and "Z2519". S1 has meters
// on inputs 1 (tariff 2) and 2 (tariff 1) with counter files. The portal (adoExport, embedded)
// holds customer 5 (id 50) with the databoxes "S12" and "S1" and another customer's "S1".
// Message boxes are recorded and answered with OK.
class CollectorGridTest : public testing::CollectorWindowTest {
 protected:
  void SetUp() override {
    CollectorWindowTest::SetUp();
    // A second modem row lets S12 sit on a link of its own while sharing S1's node address.
    basis_->Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP2', '8')"});
    Sammler(1, "S1", "TCP", 2);
    Sammler(2, "S12", "TCP2", 2);
    Sammler(3, "Sz05", "TCP", 0);
    Sammler(4, "Z2519", "TCP", 0);
    const std::string zaehler =
        "INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, ZNR, tarifgrp, tagemessen, stufe, Faktor, "
        "impulse, Offset, QuelmTyp) VALUES ";
    // Meter 101 is on S1 input 1 and meter 102 on input 2; 101 has tagemessen 2 and 102 has 1.
    basis_->Basis({zaehler + "(101, 'S1', 1, 'A-101', 1, 2, 1, 1, 1, 0, '0')",
                   zaehler + "(102, 'S1', 2, 'A-102', 1, 1, 1, 1, 1, 0, '0')"});
    // Meter 101 gets tariff 2 readings over the first day, ending at 12.5; meter 102 gets tariff 1
    // readings over the second day, ending at 7. The double-click report prints these.
    CollectorBasis::CounterFile(101, 2, kTm07112011, kTm07112011 + kTag, 12.5);
    CollectorBasis::CounterFile(102, 1, kTm07112011 + kTag, kTm07112011 + 2 * kTag, 7);
    // Customer 50 belongs to database number 5, the Mandant opened below; customer 81 carries a
    // second "S1" databox, so a lookup by name alone would be ambiguous.
    testing::MakeJetFile(*basis_ / "DB005/portal.mdb",
                         {"CREATE TABLE lumio_customers (customer_id INTEGER, "
                          "customer_db_number INTEGER)",
                          "CREATE TABLE lumio_databoxes (databox_id INTEGER, "
                          "databox_customer_id INTEGER, databox_name TEXT)",
                          "INSERT INTO lumio_customers VALUES (50, 5)",
                          "INSERT INTO lumio_customers VALUES (81, 8190)",
                          "INSERT INTO lumio_databoxes VALUES (12, 50, 'S12')",
                          "INSERT INTO lumio_databoxes VALUES (20, 81, 'S1')",
                          "INSERT INTO lumio_databoxes VALUES (10, 50, 'S1')"});
    // The portal must be open before the window opens, because the double-click lookup reads it
    // through adoExport.
    adoExport.Open(CollectorBasis::Jet(*basis_ / "DB005/portal.mdb"));
    FensterOeffnen(5);
    // The tests index TolvListe[1] as S1, which relies on S1 standing in grid row 1.
    ASSERT_EQ(Zeile("S1"), 1);
    // The list load reports the raw tables it cannot make; the tests look at what follows.
    meldungen_.clear();
  }

  // S1 and S12 share node 101.
  void Sammler(int nr, const std::string& name, const std::string& modem, int eingaenge) {
    // Collectors 1 and 2 both get node 101; 3 and 4 get 103 and 104.
    TolvSammler(nr, name, nr <= 2 ? 101 : 100 + nr, modem, eingaenge);
  }

  // Sets the row first because the click handler reads the selected row, not the mouse position.
  void Klick(int zeile) {
    fenster_->MSFlexGrid1->SetRow(zeile);
    fenster_->MSFlexGrid1_Click();
  }

  // A double click of the mouse on a cell of the collector grid: press, release (the click),
  // double click, release.
  void Doppelklick(int zeile, int spalte) {
    // The handler is reached through the viewport's mouse events, so the cell's on-screen point
    // must be computed from the grid's own cell geometry.
    ui::FlexGrid& grid = *fenster_->MSFlexGrid1;
    grid.SetRow(zeile);
    grid.SetCol(spalte);
    // CellLeft and CellTop are divided by 15 and shifted by the contents margin; the extra 3 puts
    // the point a little inside the cell rather than on its border.
    const QPoint stelle(grid.CellLeft() / 15 - grid.contentsRect().left() + 3,
                        grid.CellTop() / 15 - grid.contentsRect().top() + 3);
    for (QEvent::Type art : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                             QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
      // On a release the held buttons are already empty, following Qt's rule that buttons() gives
      // the state after the event.
      const Qt::MouseButtons gehalten =
          art == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
      QMouseEvent event(art, stelle, grid.viewport()->mapToGlobal(stelle), Qt::LeftButton, gehalten,
                        Qt::NoModifier);
      QCoreApplication::sendEvent(grid.viewport(), &event);
    }
  }

  // Row 0 is the header, so the log lines start at row 1; column 1 holds the message text.
  std::vector<std::string> LogGrid() const {
    std::vector<std::string> zeilen;
    for (int r = 1; r < fenster_->Grid1->Rows(); ++r) {
      zeilen.push_back(fenster_->Grid1->TextMatrix(r, 1));
    }
    return zeilen;
  }

  // Counts overlapping matches because the search restarts one past each hit; for example "aaa"
  // with "aa" counts 2.
  static int Anzahl(const std::string& text, const std::string& teil) {
    int n = 0;
    for (size_t at = text.find(teil); at != std::string::npos; at = text.find(teil, at + 1)) ++n;
    return n;
  }

  // Returns -1 for a NULL databox_id. This separates "never stored" (-1) from a lookup that found
  // nothing and stored 0.
  int32_t IerDatabox(int iernr) const {
    platform::db::Recordset rs =
        adobasis.Execute("SELECT databox_id FROM IER WHERE iernr = " + std::to_string(iernr));
    const vb::Variant wert = rs.Fields(0).Value();
    return wert.IsNull() ? -1 : vb::CLng(wert);
  }
};

// --- Click ---------------------------------------------------------------------------------

TEST_F(CollectorGridTest, AClickKeepsTheLiveRecordOnlyForTheSameCollectorWithAnOpenLink) {
  // Each case sets AktTolv to one collector's record, with a given link status, before clicking
  // S1.
  struct Fall {
    const char* name;
    // The record is copied from TolvListe, so changes to AktTolv only reach the element if the
    // click writes them back.
    const char* aktuell;  // the collector AktTolv holds before the click
    const char* status;
    bool elementNimmtAktTolv;
  };
  const Fall faelle[] = {
      {"same collector, link open", "S1", "Ok", true},
      {"same collector, link closed", "S1", "Close ", false},
      {"other collector with the same node address, link open", "S12", "Ok", false},
  };
  // The list is reloaded each round so no element keeps the "live" marker from the previous case.
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    fenster_->DatensammlerListeLaden();
    AktTolv = TolvListe[static_cast<size_t>(Zeile(fall.aktuell))];
    AktTolv.Status = fall.status;
    AktTolv.SlaveVersion = "live";
    Klick(Zeile("S1"));
    EXPECT_EQ(fenster_->AktTolvZeile, Zeile("S1"));
    EXPECT_EQ(AktTolv.iername, "S1");
    // Only the same collector with an open link hands AktTolv back to its element; a closed link,
    // or another collector on the same node, leaves the element unchanged.
    EXPECT_EQ(TolvListe[1].SlaveVersion == "live", fall.elementNimmtAktTolv);
    EXPECT_EQ(AktTolv.SlaveVersion == "live", fall.elementNimmtAktTolv);
    if (fall.elementNimmtAktTolv) {
      // The element holds the status in its padded upper-case form, not the "Ok" that was set.
      EXPECT_EQ(TolvListe[1].Status.str(), "OK    ");
    }
    // The other collector's element is never touched.
    EXPECT_EQ(TolvListe[static_cast<size_t>(Zeile("S12"))].SlaveVersion, "");
    EXPECT_EQ(fenster_->MSFlexGrid1->RowSel(), Zeile("S1"));
    // The click selects the whole row, up to the last column.
    EXPECT_EQ(fenster_->MSFlexGrid1->ColSel(), fenster_->MSFlexGrid1->Cols() - 1);
  }
}

TEST_F(CollectorGridTest, TheClickSetsTheButtonsAndListsTheMemoryFiles) {
  struct Fall {
    const char* name;
    bool pruefen;
  };
  // Only Z2519 shows the overflow check button; the other two collectors hide it.
  const Fall faelle[] = {{"Z2519", true}, {"Sz05", false}, {"S1", false}};
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    Klick(Zeile(fall.name));
    EXPECT_EQ(fenster_->cmdZDateiPruefen->text().toStdString(),
              std::string("Prüfe ") + fall.name + " auf Überlauf");
    EXPECT_EQ(!fenster_->cmdZDateiPruefen->isHidden(), fall.pruefen);
    EXPECT_EQ(fenster_->cmdASCIIDatenholen->text().toStdString(),
              std::string("Start Datenholen ") + fall.name);
  }
  Klick(Zeile("Z2519"));
  fenster_->show();
  ui::testing::SaveSnapshot(*fenster_, "main_window_station_selected");

  // Three named memory files, the entry after them empty; then a count past the record's
  // twelve entries, which lists all twelve and still selects the first.
  int gewaehlt = 0;
  // The hook records the selected index plus one, so 0 means the selection handler never ran.
  fenster_->Combo2Click = [&] { gewaehlt = fenster_->Combo2->currentIndex() + 1; };
  TolvTyp& z = TolvListe[static_cast<size_t>(Zeile("Z2519"))];
  const char* namen[] = {"Minuten", "Tage", "Monate"};
  for (uint8_t i = 0; i < 3; ++i) {
    // Gives the three files the numbers 4 to 6, which reappear as the combo items' data.
    z.HS_Datei[i].HS_Nr = uint8_t(i + 4);
    z.HS_Datei[i].HS_DName = namen[i];
  }
  z.HS_AnzDateien = 3;
  Klick(Zeile("Z2519"));
  std::vector<std::pair<std::string, int>> liste;
  for (int i = 0; i < fenster_->Combo2->count(); ++i) {
    liste.emplace_back(fenster_->Combo2->itemText(i).toStdString(),
                       fenster_->Combo2->itemData(i).toInt());
  }
  // The record's three named files come first, then two fixed entries with their own data values,
  // so five items in all.
  EXPECT_EQ(liste, (std::vector<std::pair<std::string, int>>{{"Minuten", 4},
                                                             {"Tage", 5},
                                                             {"Monate", 6},
                                                             {"MBus_Mit_Datum", 77},
                                                             {"Analog_Mit_Datum", 33}}));
  EXPECT_EQ(gewaehlt, 1);

  // Fills every entry up to kMaxHSDateiNr and then claims 20 files, more than the record holds.
  for (uint8_t i = 0; i <= kMaxHSDateiNr; ++i) {
    z.HS_Datei[i].HS_Nr = i;
    z.HS_Datei[i].HS_DName = "D";
  }
  z.HS_AnzDateien = 20;
  LetzterFehler.clear();
  gewaehlt = 0;
  Klick(Zeile("Z2519"));
  // Fourteen items are the twelve entries of the record plus the two fixed ones; the listing stops
  // at the record's end instead of following HS_AnzDateien.
  EXPECT_EQ(fenster_->Combo2->count(), 14);
  EXPECT_EQ(gewaehlt, 1);
  // Listing past the count is not treated as an error.
  EXPECT_EQ(LetzterFehler, "");
}

TEST_F(CollectorGridTest, TheClickRefreshesTheShownPanels) {
  int infos = 0;
  // Counts calls to the main-memory info handler in place of running it.
  fenster_->cmdHS_Info_aus_HauptspeicherClick = [&] { ++infos; };
  Klick(Zeile("S12"));
  // While the panels are hidden, a click refreshes none of them.
  EXPECT_EQ(infos, 0);
  fenster_->Frame2->show();
  fenster_->Frame10->show();
  Klick(Zeile("Z2519"));
  // Once shown, the raw data frame is retitled for the clicked collector and the info handler runs
  // once.
  EXPECT_EQ(fenster_->Frame10->title().toStdString(), "Rohdaten Z2519");
  EXPECT_EQ(infos, 1);
  auto* slaveInfo = fenster_->Frame2->findChild<ui::FlexGrid*>("MSFlexGrid2");
  EXPECT_EQ(slaveInfo->TextMatrix(0, 0), "Bezeichner");
  // The slave info grid in Frame2 holds the collector name in row 2, column 1.
  EXPECT_EQ(slaveInfo->TextMatrix(2, 1), "Z2519");
}

TEST_F(CollectorGridTest, AFailingClickKeepsItsErrorAndTellsNobody) {
  Klick(Zeile("S1"));
  // Cutting the list to indices 0 and 1 makes the element lookup for Z2519's row 4 fail.
  TolvListe.resize(2);  // row 4 has no element any more
  LetzterFehler.clear();
  const std::string log = basis_->LogText();
  Klick(Zeile("Z2519"));
  // The error is kept in LetzterFehler, but AktTolv still holds the last good collector, and
  // nothing reaches the log or a message box.
  EXPECT_NE(LetzterFehler, "");
  EXPECT_EQ(AktTolv.iername, "S1");
  EXPECT_EQ(basis_->LogText(), log);
  EXPECT_TRUE(meldungen_.empty());
  // The wait cursor set during the click is restored even on failure.
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// --- Double click --------------------------------------------------------------------------

TEST_F(CollectorGridTest, TheTopLeftCellCopiesTheGridAndDoesNothingElse) {
  // With the online box ticked, a double click on a collector row would switch online; the
  // top-left cell must not.
  fenster_->chkOnline->setChecked(true);
  const size_t logZeilen = LogGrid().size();
  Doppelklick(0, 0);
  const std::string kopie = QGuiApplication::clipboard()->text().toStdString();
  EXPECT_NE(kopie.find("S12"), std::string::npos);
  EXPECT_NE(kopie.find("Z2519"), std::string::npos);
  // No report, no databox, no online mark.
  EXPECT_EQ(LogGrid().size(), logZeilen);
  // No databox lookup ran: AktTolv keeps 0 and IER keeps NULL (-1).
  EXPECT_EQ(AktTolv.Databox_id, 0);
  EXPECT_EQ(IerDatabox(1), -1);
  for (const TolvTyp& element : TolvListe) EXPECT_EQ(element.OnlineLesen, 0);
}

TEST_F(CollectorGridTest, ADoubleClickReportsTheRangesAndTakesTheDataboxOfTheExactName) {
  // Column 1 of S1's row runs the full double-click path: databox lookup, range report and meter
  // reload.
  Doppelklick(Zeile("S1"), 1);
  EXPECT_EQ(fenster_->AktTolvZeile, 1);
  // The lookup matches the name exactly and only within customer 50, the customer of database
  // number 5.
  EXPECT_EQ(AktTolv.Databox_id, 10);  // not "S12"'s 12, not the other customer's 20
  EXPECT_EQ(AktTolv.Customer_id, 50);
  // The found id is also written to S1's IER row.
  EXPECT_EQ(IerDatabox(1), 10);
  // The report lists input 2 before input 1 and prints values with a decimal comma, as 12,5 shows.
  EXPECT_EQ(LogGrid().at(0), "S1  E2  lznr=102 DT von 08.11.2011 DT bis 09.11.2011 LastZStand = 7");
  EXPECT_EQ(LogGrid().at(1),
            "S1  E1  lznr=101 DT von 07.11.2011 DT bis 08.11.2011 LastZStand = 12,5");
  EXPECT_EQ(LogGrid().at(2), "ADO_Tolv_GetZaehlerMaxTm erfolgreich gelesen S1");
  EXPECT_EQ(AktTolv.Eing[1].lznr, 101);

  // The next double click loads the stored number and looks nothing up.
  adoExport.Close();
  Doppelklick(Zeile("S1"), 1);
  EXPECT_EQ(AktTolv.Databox_id, 10);
  EXPECT_EQ(Anzahl(basis_->LogText(), "LumioGetDatabox"), 0);

  // S12 has nothing stored, so it must look up and fails; 0 is stored and exactly one error line
  // is logged.
  Doppelklick(Zeile("S12"), 1);
  EXPECT_EQ(IerDatabox(2), 0);  // no portal: nothing found, 0 stored
  EXPECT_EQ(Anzahl(basis_->LogText(), "Fehler LumioGetDatabox_ID_AusNrUName : "), 1);
}

TEST_F(CollectorGridTest, Mandant1450ShowsTheRangesJustRead) {
  // For Mandant 1450 the report shows ranges read from ZaehlerStaende, not from the counter files.
  MandantNr = "1450";
  basis_->Basis({"INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (101, 1000, 3, 2)",
                 "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (101, 90000, 4.5, 2)"});
  Klick(Zeile("S1"));
  // Gives S1 a single input with meter 101 on tariff 2, matching the Ta of both rows above.
  TolvListe[1].AnzEing = 1;
  TolvListe[1].Eing[1].lznr = 101;
  TolvListe[1].Eing[1].Tarif = 2;
  Doppelklick(Zeile("S1"), 1);
  // The Tm values are seconds since the epoch: 1000 s prints as 00:16:40 on the first day, and
  // 90000 s (86400 + 3600) prints as 01:00:00 on the next; the last reading, 4.5, is the later
  // row's.
  EXPECT_EQ(LogGrid().at(0),
            "S1  E1  lznr=101 DT von 01.01.1970 00:16:40 DT bis 02.01.1970 01:00:00 "
            "LastZStand = 4,5");
  // The latest Tm read is stored back on the input in TolvListe, not only on AktTolv.
  EXPECT_EQ(TolvListe[1].Eing[1].PeakLastReadTm, 90000);
}

TEST_F(CollectorGridTest, OnlineSwitchesOnlyWithTheBoxTicked) {
  const int s1 = Zeile("S1");
  // Reads the background of S1's column 2, where the online mark is drawn.
  auto farbe = [&] {
    fenster_->MSFlexGrid1->SetRow(s1);
    fenster_->MSFlexGrid1->SetCol(2);
    return fenster_->MSFlexGrid1->CellBackColor();
  };
  // Without the box ticked, the double click leaves OnlineLesen at 0 and the cell unmarked.
  Doppelklick(s1, 1);
  EXPECT_EQ(TolvListe[1].OnlineLesen, 0);
  EXPECT_NE(farbe(), 0x00FF00);

  fenster_->chkOnline->setChecked(true);
  // With the box ticked, each double click toggles: on turns the cell 0x00FF00, off turns it
  // 0xFFFFFF, and each switch logs one line.
  Doppelklick(s1, 1);
  EXPECT_EQ(TolvListe[1].OnlineLesen, 1);
  EXPECT_EQ(farbe(), 0x00FF00);
  Doppelklick(s1, 1);
  EXPECT_EQ(TolvListe[1].OnlineLesen, 0);
  EXPECT_EQ(farbe(), 0xFFFFFF);
  const std::string log = basis_->LogText();
  EXPECT_EQ(Anzahl(log, "Online für S1 gestartet."), 1);
  EXPECT_EQ(Anzahl(log, "Online für S1 gestoppt."), 1);
}

TEST_F(CollectorGridTest, AFailingStepIsLoggedAndTheNextStepsRun) {
  Klick(Zeile("Z2519"));
  // Points AktTolv at a collector name with no grid row, while the selected row 4 has no element.
  AktTolv.iername = "S2820";
  TolvListe.resize(2);  // the selected row 4 has no element
  Doppelklick(4, 1);
  const std::string log = basis_->LogText();
  // Two steps fail and each logs its own error line with the status; the handler does not stop at
  // the first.
  EXPECT_EQ(Anzahl(log, "Fehler fehler_MSFlexGrid1_DblClick error="), 2) << log;
  EXPECT_NE(log.find(" Status = "), std::string::npos);
  // The report, the S2820 inputs and the meter reload still ran.
  EXPECT_EQ(LogGrid().at(0), "ADO_Tolv_GetZaehlerMaxTm erfolgreich gelesen S2820");
  EXPECT_EQ(AktTolv.AnzEing, 16);
  EXPECT_EQ(AktTolv.HS_Datei[0].HS_AnzEing, 16);
}

// --- Meter sources and the last reading times ------------------------------------------------

TEST_F(CollectorGridTest, TheMeterSourcesAreListedOnceInOrder) {
  // Meter 103 adds a second source; meter 104 has no ZQUELLE and must not produce an item.
  basis_->Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (103, 'P0003', 1)",
                 "INSERT INTO Zaehler (LZNR, EINGNR) VALUES (104, 2)"});
  QComboBox liste;
  // Fills any combo passed in, not only one of the window.
  fenster_->ADO_ZQellenLaden(liste);
  // The two S1 meters collapse into one item, and the list is sorted with the first item selected.
  ASSERT_EQ(liste.count(), 2);
  EXPECT_EQ(liste.itemText(0).toStdString(), "P0003");
  EXPECT_EQ(liste.itemText(1).toStdString(), "S1");
  EXPECT_EQ(liste.currentIndex(), 0);
}

TEST_F(CollectorGridTest, TheLastReadingTimesFollowEachInputsOwnTariff) {
  // Meter 101 has a tariff 2 reading at 1000 and a later tariff 1 reading at 3000; meter 102 has
  // one tariff 1 reading.
  basis_->Basis({"INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (101, 1000, 1, 2)",
                 "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (101, 3000, 1, 1)",
                 "INSERT INTO ZaehlerStaende (Lznr, Tm, ZStand, Ta) VALUES (102, " +
                     std::to_string(kTm07112011) + ", 1, 1)"});
  // Reloading gives S1 fresh inputs before the tariffs are set below.
  fenster_->DatensammlerListeLaden();
  Klick(Zeile("S1"));
  TolvTyp& s1 = TolvListe[1];
  s1.Eing[1].Tarif = 2;
  s1.Eing[2].Tarif = 1;
  s1.Eing[3].PeakLastReadTm = 77;  // no meter there: keeps its time
  fenster_->Frame2->show();
  // The button fills MSFlexGrid6 and writes each input's last reading time back into TolvListe.
  fenster_->cmdZaehlerilsteVonBisTm->click();

  ui::FlexGrid& grid = *fenster_->MSFlexGrid6;
  ASSERT_EQ(grid.Rows(), 4);
  EXPECT_EQ(grid.Cols(), 7);
  EXPECT_EQ(grid.TextMatrix(0, 2), "Eingang");
  EXPECT_EQ(grid.TextMatrix(0, 5), "Tarif");
  EXPECT_EQ(grid.TextMatrix(3, 6), "Mo  07.11.2011  00:00:00");
  // Only the rows of the input's own tariff count, so the later tariff 1 row at 3000 is ignored.
  EXPECT_EQ(s1.Eing[1].PeakLastReadTm, 1000);  // tariff 2, though tariff 1's row came later
  EXPECT_EQ(s1.Eing[2].PeakLastReadTm, kTm07112011);
  EXPECT_EQ(s1.Eing[3].PeakLastReadTm, 77);
  ui::testing::SaveSnapshot(*fenster_->Frame2, "single_collector_last_reading_times");

  // With the basis connection closed, the handler shows one message instead of filling the grid,
  // and restores the cursor.
  adobasis.Close();
  fenster_->cmdZaehlerilsteVonBisTm_Click();
  EXPECT_EQ(meldungen_, std::vector<std::string>{"Keine Verbindung zur Datenbank"});
  EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace orvo
