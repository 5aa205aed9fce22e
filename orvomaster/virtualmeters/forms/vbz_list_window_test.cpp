/*
 * Checks the list window against a database and counter files set up by VbzBasis. It covers
 * loading, computing all rows under the lock, cancelling, the parts-grid double clicks, the day
 * display, file delete and fill, refused dates, record-file export and the shared stored position.
 * SetUp writes a command line with the developer word after another word, so the developer
 * controls show. It also installs a message-box answerer that records every text.
 * VbzEreignisseHook runs inside a computation, which is how the lock, the row colours and the
 * status are observed mid-run; snapshots of the window are saved at several states.
 */
#include "orvomaster/virtualmeters/forms/vbz_list_window.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/rb6_append.h"
#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/virtualmeters/computation_service.h"
#include "orvomaster/virtualmeters/list_commands.h"
#include "orvomaster/virtualmeters/state.h"
#include "orvomaster/virtualmeters/testing/vbz_basis.h"
#include "platform/ini/ini_file.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/ui/testing/snapshot.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using testing::kT0;
using testing::VbzBasis;

// Label text as std::string for comparisons.
std::string Text(const QLabel* l) { return l->text().toStdString(); }

// A double click of the mouse on a cell of `grid`: press, release, double click, release.
void Doppelklick(ui::FlexGrid& grid, int zeile, int spalte) {
  // For the header the current row is first put on row 1, since that is the row the helper leaves
  // current afterwards.
  grid.SetRow(zeile == 0 ? 1 : zeile);
  grid.SetCol(spalte);
  const int32_t row = grid.Row();
  // CellLeft and CellTop refer to the current cell, so the row is set to the target even for the
  // header and put back to row 1 right after.
  grid.SetRow(zeile);
  // The point is moved into viewport coordinates and 3 pixels into the cell, so the events land
  // inside the cell and not on its border.
  const QPoint stelle(grid.CellLeft() / 15 - grid.contentsRect().left() + 3,
                      grid.CellTop() / 15 - grid.contentsRect().top() + 3);
  if (zeile == 0) grid.SetRow(row);
  for (QEvent::Type art : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                           QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    // Press and double click carry the held left button and the releases carry none, as in a real
    // double click.
    const Qt::MouseButtons gehalten =
        art == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(art, stelle, grid.viewport()->mapToGlobal(stelle), Qt::LeftButton, gehalten,
                      Qt::NoModifier);
    // Sent straight to the viewport, which is where the grid receives its mouse input.
    QCoreApplication::sendEvent(grid.viewport(), &event);
  }
}

// Parts 101 (2.00 a quarter hour) and 102 (3.00), 20 quarter hours each from kT0 + 900; the
// formula meters 201 (Z1+Z2), 202 (Z1*2) and 203 (Z2), each needed from kT0 + 4500 to
// kT0 + 18000. Message boxes are recorded and answered from `antworten` (Yes when empty).
class VbzListWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Kommandozeile = "-M005 vaspo";
    basis_.Teil(101, std::vector<int32_t>(20, 200));
    basis_.Teil(102, std::vector<int32_t>(20, 300));
    // List rows 1 to 3 are created in this order, so grid rows 1 to 3 show meters 201, 202 and
    // 203.
    basis_.Formelzaehler(1, 201, "VBZ1", "Z1+Z2", {101, 102});
    basis_.Formelzaehler(2, 202, "VBZ2", "Z1*2", {101});
    basis_.Formelzaehler(3, 203, "VBZ3", "Z1", {102});
    ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen.push_back(text);
      // Answers are taken from the front of antworten, so a test queues them in the order the
      // questions come.
      if (antworten.empty()) return ui::vbYes;
      const int antwort = antworten.front();
      antworten.erase(antworten.begin());
      return antwort;
    });
  }
  void TearDown() override {
    // Later tests must not inherit the recorder or this command line.
    ui::SetMsgBoxAnswerer(nullptr);
    Kommandozeile.clear();
  }

  // Reads the background of column 2 and leaves that cell current, so callers that need the user's
  // cell save and restore it.
  static int32_t Farbe(ui::FlexGrid& g, int zeile) {
    g.SetRow(zeile);
    g.SetCol(2);
    return g.CellBackColor();
  }

  VbzBasis basis_;
  std::vector<std::string> meldungen;
  std::vector<int> antworten;
};

TEST_F(VbzListWindowTest, TheLocalWindowStartsOnItsListAndComputesItWhileLocked) {
  frmVBZListeBerechnen w;
  w.Form_Load();
  ui::FlexGrid& liste = *w.MSFlexGrid1;
  // Header plus the three formula meters.
  ASSERT_EQ(liste.Rows(), 4);
  EXPECT_EQ(liste.TextMatrix(0, 4), "Formel");
  EXPECT_EQ(liste.TextMatrix(0, 7), "DName");
  EXPECT_EQ(liste.TextMatrix(2, 1), "202");
  EXPECT_EQ(liste.TextMatrix(1, 7), VbzBasis::P15(201));
  EXPECT_EQ(w.windowTitle().toStdString(), "VBZ Liste berechnen V2.01  " + DBPath);
  // The developer word after another word shows the developer controls.
  EXPECT_FALSE(w.Frame4->isHidden());
  EXPECT_FALSE(w.cmdTagberechnen->isHidden());
  // The first row is selected: its parts and periods.
  EXPECT_EQ(w.MSFlexGrid2->Rows(), 3);
  EXPECT_EQ(w.MSFlexGrid2->TextMatrix(2, 0), "102");
  EXPECT_EQ(w.MSFlexGrid2->TextMatrix(0, 3), "DatenQuelle");
  int32_t von = kT0 + 4500, bis = kT0 + 18000;
  EXPECT_EQ(Text(w.Label2[0]), TmToText(von));
  EXPECT_EQ(Text(w.Label2[1]), TmToText(bis));
  w.show();
  ui::testing::SaveSnapshot(w, "vbz_liste_lokal");

  // Inside the run: another command and the service return at once; the window is locked.
  bool einmal = false, gesperrt = false, abbrechenDa = false;
  std::string statusWaehrend;
  VbzLauf innen;
  // The hook runs once. A nested VirtuelleZaehlerBerechnen and a direct row command both find the
  // computation busy, and the lock and button swap are read while the run is still going.
  VbzEreignisseHook = [&] {
    if (einmal) return;
    einmal = true;
    innen = VirtuelleZaehlerBerechnen();
    // Called directly, since the button itself is disabled by the lock.
    w.cmdZeileBerechnen_Click();
    statusWaehrend = Text(w.Label3);
    gesperrt = !w.MSFlexGrid1->isEnabled() && !w.Frame2->isEnabled();
    abbrechenDa = !w.cmdAlleBerechnenAbbrechen->isHidden() && w.cmdAlleBerechnen->isHidden();
  };
  w.cmdAlleBerechnen->click();
  VbzEreignisseHook = nullptr;
  EXPECT_TRUE(innen.belegt);
  EXPECT_EQ(statusWaehrend, kVbzBelegt);
  EXPECT_TRUE(gesperrt);
  EXPECT_TRUE(abbrechenDa);
  EXPECT_EQ(Text(w.Label3), "Fertig");
  EXPECT_FALSE(w.cmdAlleBerechnen->isHidden());
  EXPECT_TRUE(w.cmdAlleBerechnenAbbrechen->isHidden());
  EXPECT_TRUE(w.MSFlexGrid1->isEnabled());
  for (int zeile = 1; zeile <= 3; ++zeile) {
    EXPECT_EQ(Farbe(liste, zeile), 0x00FF00) << zeile;
    // Column 6 turns to "0" for every computed row; the cancel case below shows "1" for a row left
    // undone.
    EXPECT_EQ(liste.TextMatrix(zeile, 6), "0");
  }
  const auto proben = VbzBasis::Lesen(VbzBasis::P15(201));
  // From kT0 + 4500 to kT0 + 18000 is 13500 s, 15 quarter hours; the first stored one ends at kT0
  // + 5400 and holds 500.0, the parts' 200 plus 300.
  ASSERT_EQ(proben.size(), 15u);
  EXPECT_EQ(proben.front(), std::make_pair(int64_t{kT0 + 5400}, 500.0));
  EXPECT_EQ(VbzBasis::Lesen(VbzBasis::P15(202)).size(), 15u);
  ui::testing::SaveSnapshot(w, "vbz_liste_lokal_berechnet");
}

TEST_F(VbzListWindowTest, RowsTakeTheirColourAsTheyAreDoneAndASecondPassIsNamed) {
  // VBZ4 has more than 5000 quarter hours to compute: a second pass takes it up again.
  basis_.Teil(111, std::vector<int32_t>(5200, 200), "virtuell", 60);
  basis_.Formelzaehler(4, 204, "VBZ4", "Z1*3", {111});
  frmVBZListeBerechnen w;
  w.Form_Load();
  ui::FlexGrid& liste = *w.MSFlexGrid1;
  ASSERT_EQ(liste.Rows(), 5);
  bool ersteGruenWaehrend = false;
  std::vector<std::string> status;
  VbzEreignisseHook = [&] {
    // Farbe moves the current cell, so it is saved and restored to leave the running computation
    // undisturbed.
    const int32_t row = liste.Row(), col = liste.Col();
    // Row 1 green while row 4 is still uncoloured shows that rows are painted as each finishes,
    // not at the end.
    if (Farbe(liste, 1) == 0x00FF00 && Farbe(liste, 4) == 0) ersteGruenWaehrend = true;
    liste.SetRow(row);
    liste.SetCol(col);
    // Only status changes are collected, so the list stays short over many hook calls.
    if (status.empty() || status.back() != Text(w.Label3)) status.push_back(Text(w.Label3));
  };
  w.cmdAlleBerechnen->click();
  VbzEreignisseHook = nullptr;
  EXPECT_TRUE(ersteGruenWaehrend);
  const bool nochmal = std::find(status.begin(), status.end(),
                                 "Starte alle berechnen nochmal wg. Zeile 4") != status.end();
  EXPECT_TRUE(nochmal) << ::testing::PrintToString(status);
  EXPECT_EQ(Text(w.Label3), "Fertig");
  EXPECT_EQ(Farbe(liste, 4), 0x00FF00);
  EXPECT_EQ(liste.TextMatrix(4, 6), "0");
}

TEST_F(VbzListWindowTest, AbbrechenStopsAfterTheCurrentRow) {
  frmVBZListeBerechnen w;
  w.Form_Load();
  // The cancel arrives during the first row: that row finishes green, row 2 stays uncoloured, and
  // 202's file is never written.
  VbzEreignisseHook = [&] { w.cmdAlleBerechnenAbbrechen->click(); };
  w.cmdAlleBerechnen->click();
  VbzEreignisseHook = nullptr;
  EXPECT_EQ(Farbe(*w.MSFlexGrid1, 1), 0x00FF00);
  EXPECT_EQ(Farbe(*w.MSFlexGrid1, 2), 0);
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, 6), "1");
  EXPECT_FALSE(VbzBasis::Vorhanden(VbzBasis::P15(202)));
  EXPECT_FALSE(w.cmdAlleBerechnen->isHidden());
}

TEST_F(VbzListWindowTest, AStartWithoutMetersOrDeveloperWordComputesNothing) {
  Kommandozeile = "vaspo -M005";  // the developer word first: no developer controls
  // Empties the list, so "Alle berechnen" returns before any lock and writes no status.
  basis_.Basis({"DELETE FROM VBZListe"});
  frmVBZListeBerechnen w;
  w.Form_Load();
  EXPECT_EQ(w.MSFlexGrid1->Rows(), 2);
  EXPECT_TRUE(w.Frame4->isHidden());
  EXPECT_TRUE(w.Text1->isHidden());
  w.cmdAlleBerechnen->click();
  EXPECT_EQ(Text(w.Label3), "");
  EXPECT_FALSE(w.cmdAlleBerechnen->isHidden());
}

TEST_F(VbzListWindowTest, DoubleClicksOnThePartsGrid) {
  // Part 102 gets a name and a TaGemessen of 300 so its filled row shows a name and a value with
  // an empty unit.
  basis_.Basis(
      {"UPDATE zaehler SET TaGemessen = 300, ZNAME = 'Teil 102' "
       "WHERE LZNR = 102"});
  frmVBZListeBerechnen w;
  w.Form_Load();
  w.show();
  ui::FlexGrid& teile = *w.MSFlexGrid2;
  ASSERT_EQ(teile.Cols(), 4);
  // The top-left cell copies the grid and fills nothing.
  QGuiApplication::clipboard()->clear();
  // The top-left cell copies the grid as tab-separated text to the clipboard and adds no columns.
  Doppelklick(teile, 0, 0);
  EXPECT_EQ(teile.Cols(), 4);
  EXPECT_NE(QGuiApplication::clipboard()->text().toStdString().find("LZNR\tVon"),
            std::string::npos);
  // A data cell fills its row only, also over column 0.
  Doppelklick(teile, 2, 0);
  ASSERT_EQ(teile.Cols(), 10);
  EXPECT_EQ(teile.TextMatrix(0, 7), "Zählername");
  EXPECT_EQ(teile.TextMatrix(2, 7), "Teil 102");
  EXPECT_EQ(teile.TextMatrix(2, 5), "300 []");  // no unit for a tariff beyond 255
  EXPECT_EQ(teile.TextMatrix(1, 7), "");
  // A header fills every row; rows with 0, nothing or a negative number are passed over.
  w.MSFlexGrid1->SetRow(1);
  // Reselecting the meter rebuilds the parts but keeps the 10 columns, since TeileAnzeigen only
  // raises the column count.
  w.MSFlexGrid1_Click();
  EXPECT_EQ(teile.Cols(), 10);  // a click keeps a column count above 2
  // Two extra rows with -5 and 0 must be skipped when a header fills every row.
  teile.SetRows(5);
  teile.SetTextMatrix(3, 0, "-5");
  teile.SetTextMatrix(4, 0, "0");
  Doppelklick(teile, 0, 3);
  EXPECT_EQ(teile.TextMatrix(1, 8), VbzBasis::P15(101));
  EXPECT_EQ(teile.TextMatrix(2, 8), VbzBasis::P15(102));
  EXPECT_EQ(teile.TextMatrix(3, 8), "");
  EXPECT_EQ(teile.TextMatrix(4, 8), "");
  ui::testing::SaveSnapshot(w, "vbz_liste_teile");
}

TEST_F(VbzListWindowTest, TheDayDisplayShowsPartsResultAndStoredValues) {
  // Part 111 runs 200 quarter hours, past the displayed day, so every slot of that day has a
  // value.
  basis_.Teil(111, std::vector<int32_t>(200, 200));  // beyond the day shown
  basis_.Formelzaehler(4, 204, "VBZ4", "Z1*3", {111});
  frmVBZListeBerechnen w;
  w.Form_Load();
  w.cmdAlleBerechnen->click();
  w.MSFlexGrid1->SetRow(4);
  w.MSFlexGrid1_Click();
  w.Text1->setText("01.01.2024 02:00");
  w.cmdTagberechnen->click();
  ui::FlexGrid& tag = *w.MSFlexGrid4;
  EXPECT_FALSE(w.Frame5->isHidden());
  EXPECT_EQ(w.Frame5->title().toStdString(), "Z1*3");
  // Header plus slots 0 to 96.
  ASSERT_EQ(tag.Rows(), 98) << ::testing::PrintToString(meldungen)
                            << LetzterFehler;  // header, 97 slots
  EXPECT_EQ(tag.TextMatrix(0, 0), "PeakNr");
  EXPECT_EQ(tag.TextMatrix(0, 1), "Erg.");
  EXPECT_EQ(tag.TextMatrix(0, 2), "Z1");
  EXPECT_EQ(tag.TextMatrix(0, 3), "AusDatei");
  // 2,00 times 3 gives 6,00; slot 6 lies 5400 s after slot 0, so slot 0 is at kT0 + 7200.
  EXPECT_EQ(tag.TextMatrix(7, 1), "6,00");  // slot 6: kT0 + 12600
  EXPECT_EQ(tag.TextMatrix(7, 2), "2,00");
  EXPECT_EQ(tag.TextMatrix(7, 3), "6,00");  // as stored
  EXPECT_EQ(w.Text3->text().toStdString(), "01.01.2024 02:00");
  ui::testing::SaveSnapshot(w, "vbz_liste_tag");
  w.cmdTestclose->click();
  EXPECT_TRUE(w.Frame5->isHidden());

  // A part that cannot be read: the message with the code.
  std::filesystem::remove(VbzBasis::Nativ(VbzBasis::P15(111)));
  w.cmdTagberechnen->click();
  ASSERT_FALSE(meldungen.empty());
  EXPECT_EQ(meldungen.back().rfind("Fehler VBZ Berechnen rc = -", 0), 0u) << meldungen.back();
}

TEST_F(VbzListWindowTest, DeleteAndFillActOnTheSelectedRowAfterTheFileNamesAreEntered) {
  frmVBZListeBerechnen w;
  w.Form_Load();
  w.cmdAlleBerechnen->click();
  ASSERT_EQ(VbzBasis::Lesen(VbzBasis::P15(203)).size(), 15u);
  // Row 1 selected; the file names end on row 3, the last row found.
  w.MSFlexGrid1->SetRow(1);
  w.MSFlexGrid1_Click();
  // Entering the file names adds the "Daten Von Bis" column and walks the list to its last row,
  // yet the selection stays on row 1.
  w.cmdDateinamenEintragen->click();
  ASSERT_EQ(w.MSFlexGrid1->Cols(), 9);
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(0, 8), "Daten Von Bis");
  EXPECT_EQ(w.MSFlexGrid1->TextMatrix(3, 7), VbzBasis::P15(203));
  ASSERT_EQ(w.MSFlexGrid1->Row(), 1);

  // Answered No: nothing happens. Yes: row 1's file goes, and the click starts it anew, empty.
  antworten = {ui::vbNo};
  w.cmdDateiLoeschen->click();
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0], w.MSFlexGrid1->TextMatrix(1, 2) + "\r" + VbzBasis::P15(201) +
                              " löschen!\rSind sie sicher?");
  EXPECT_EQ(VbzBasis::Lesen(VbzBasis::P15(201)).size(), 15u);
  w.cmdDateiLoeschen->click();
  EXPECT_EQ(meldungen.size(), 2u);
  EXPECT_TRUE(VbzBasis::Lesen(VbzBasis::P15(201)).empty());
  EXPECT_EQ(VbzBasis::Lesen(VbzBasis::P15(203)).size(), 15u);

  // "VBZ Auffüllen" on row 2 fills row 2's file up to the date in Text2.
  w.MSFlexGrid1->SetRow(2);
  w.MSFlexGrid1_Click();
  w.cmdDateinamenEintragen->click();
  // Fill runs up to the date in Text2, so 202's last quarter hour ends at kT0 + 36000 while 203 is
  // left as it was.
  w.Text2->setText("01.01.2024 10:00");
  w.cmdVBZFuellen->click();
  EXPECT_EQ(meldungen.back(), "VBZ bis zum  01.01.2024 10:00 auffüllen! Wollen Sie fortfahren?");
  const auto zwei = VbzBasis::Lesen(VbzBasis::P15(202));
  ASSERT_FALSE(zwei.empty());
  EXPECT_EQ(zwei.back().first, kT0 + 36000);
  EXPECT_EQ(VbzBasis::Lesen(VbzBasis::P15(203)).size(), 15u);
  ui::testing::SaveSnapshot(w, "vbz_liste_dateinamen");
}

TEST_F(VbzListWindowTest, ADateBoxWithoutADateIsRefusedByResetsAndFill) {
  frmVBZListeBerechnen w;
  w.Form_Load();
  w.cmdAlleBerechnen->click();
  const std::string vorher = VbzBasis::Bytes(VbzBasis::P15(201));
  // Neither reset nor fill accepts this text: no question is asked, 201's file keeps its bytes and
  // row 1 keeps its green.
  w.Text2->setText("kein Datum");
  for (QPushButton* taste : {w.cmdRuecksetzenEinenZaehler, w.cmdRuecksetzten, w.cmdVBZFuellen}) {
    w.Label3->clear();
    taste->click();
    // Fill refuses without writing a status, so only the two reset buttons are checked for the
    // text.
    if (taste != w.cmdVBZFuellen) {
      EXPECT_EQ(Text(w.Label3), "Kein gültiges Datum : kein Datum");
    }
  }
  EXPECT_TRUE(meldungen.empty()) << ::testing::PrintToString(meldungen);
  EXPECT_TRUE(VbzBasis::Bytes(VbzBasis::P15(201)) == vorher);
  EXPECT_EQ(Farbe(*w.MSFlexGrid1, 1), 0x00FF00);
}

// A fourth meter whose source "VBZ" gives it a record file instead of a 15-minute file.
class VbzListWindowRecordFileTest : public VbzListWindowTest {
 protected:
  void SetUp() override {
    VbzListWindowTest::SetUp();
    // Source "VBZ" makes row 4 a record file ending in .orvo instead of a 15-minute file.
    basis_.Formelzaehler(4, 204, "VBZ4", "Z1", {101}, "VBZ");
  }
};

TEST_F(VbzListWindowRecordFileTest, DeletingAllGoesOnAfterAFailedDelete) {
  frmVBZListeBerechnen w;
  w.Form_Load();
  ASSERT_EQ(w.MSFlexGrid1->Rows(), 5);
  w.MSFlexGrid1->SetRow(4);
  w.MSFlexGrid1_Click();
  const std::string satzDatei = w.MSFlexGrid1->TextMatrix(4, 7);
  ASSERT_NE(satzDatei.find(".orvo"), std::string::npos) << "[" << satzDatei << "]";
  ASSERT_FALSE(VbzBasis::Vorhanden(satzDatei));
  w.cmdAlleBerechnen->click();
  ASSERT_TRUE(VbzBasis::Vorhanden(VbzBasis::P15(202)));
  // Removing the record file makes its deletion fail during "delete all".
  std::filesystem::remove(VbzBasis::Nativ(satzDatei));

  antworten = {ui::vbNo};
  w.cmdAlleDateienLoeschen->click();
  ASSERT_EQ(meldungen.size(), 1u);
  EXPECT_EQ(meldungen[0], "Alle Dateien werden gelöscht!\rSind sie sicher?");
  EXPECT_TRUE(VbzBasis::Vorhanden(VbzBasis::P15(201)));

  meldungen.clear();
  // Answered Yes this time; the missing file adds one message ending in its name, and the three
  // 15-minute files are still deleted.
  w.cmdAlleDateienLoeschen->click();
  // The question, one message for the missing record file, the end.
  ASSERT_EQ(meldungen.size(), 3u) << ::testing::PrintToString(meldungen);
  const std::string fehler = "  : " + satzDatei;
  EXPECT_GT(meldungen[1].size(), fehler.size());
  EXPECT_EQ(meldungen[1].substr(meldungen[1].size() - fehler.size()), fehler);
  EXPECT_EQ(meldungen[2], "Alle Dateien gelöscht!");
  for (int32_t lznr : {201, 202, 203}) EXPECT_FALSE(VbzBasis::Vorhanden(VbzBasis::P15(lznr)));
}

TEST_F(VbzListWindowRecordFileTest, RbDumpNamesTheExportOfARecordFileOnly) {
  frmVBZListeBerechnen w;
  w.Form_Load();
  w.MSFlexGrid1->SetRow(4);
  w.MSFlexGrid1_Click();
  const std::string satzDatei = w.MSFlexGrid1->TextMatrix(4, 7);
  ASSERT_NE(satzDatei.find(".orvo"), std::string::npos) << "[" << satzDatei << "]";
  std::string pfad = satzDatei;
  // Appends 120 records, one every 900 s, so the export has data to count.
  for (int i = 1; i <= 120; ++i) RB6_WertAnhaengen("", 0, kT0 + 900 * i, i, 0, pfad, 1);
  std::string csv = satzDatei;
  csv.replace(csv.find(".orvo"), 5, ".csv");

  // A 15-minute file: written as text beside it, no message.
  w.MSFlexGrid1->SetRow(1);
  w.MSFlexGrid1_Click();
  w.cmdRbDump->click();
  EXPECT_TRUE(meldungen.empty()) << ::testing::PrintToString(meldungen);
  std::string text = VbzBasis::P15(201);
  text.replace(text.find(".15p"), 4, ".txt");
  EXPECT_TRUE(VbzBasis::Vorhanden(text)) << text;

  // The record file: the count and the CSV file.
  w.MSFlexGrid1->SetRow(4);
  w.MSFlexGrid1_Click();
  w.cmdRbDump->click();
  ASSERT_EQ(meldungen.size(), 1u);
  const std::string ende = " Datensätze exportiert in : " + csv;
  ASSERT_GT(meldungen[0].size(), ende.size());
  EXPECT_EQ(meldungen[0].substr(meldungen[0].size() - ende.size()), ende);
  // The message starts with the exported record count, which std::stoi reads as a number above 0.
  EXPECT_GT(std::stoi(meldungen[0]), 0);
  EXPECT_TRUE(VbzBasis::Vorhanden(csv));

  // A record file the export cannot read: the error message.
  std::ofstream(VbzBasis::Nativ(satzDatei), std::ios::trunc) << "kaputt";
  w.cmdRbDump->click();
  ASSERT_EQ(meldungen.size(), 2u);
  EXPECT_EQ(meldungen[1].rfind(" Fehler Export in csv rc = ", 0), 0u) << meldungen[1];
}

TEST_F(VbzListWindowTest, BothWindowsShareOneStoredPosition) {
  QSize gross;
  {
    // Closing inside the block runs closeEvent, which stores the position before the window is
    // destroyed.
    frmVBZListeBerechnen lokal;
    lokal.Form_Load();
    lokal.show();
    gross = lokal.size();
    lokal.setGeometry(40, 50, 800, 600);
    lokal.close();
  }
  EXPECT_FALSE(platform::ini::ReadIniString(MandantNr, "VBZListeBerechnen", kOrvoIni).empty());
  frmVBZListeBerechnen lokal;
  lokal.Form_Load();
  // A new local window takes the stored size instead of its built-in one.
  EXPECT_NE(lokal.size(), gross);
  frm_Lumio_VBZListeBerechnen portal;
  portal.Form_Load();
  // The portal window reads the same key and so opens at the local window's size.
  EXPECT_EQ(portal.size(), lokal.size());
  EXPECT_TRUE(portal.Frame1->isHidden());
  portal.show();
  ui::testing::SaveSnapshot(portal, "vbz_liste_portal");
}

}  // namespace
}  // namespace orvo
