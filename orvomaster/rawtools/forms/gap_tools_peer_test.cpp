// "Lücke Füllen" end to end: a simulated central station on loopback holds the positions the
// raw table lacks; the gap read through the panel's button stores them, a silent station
// stores nothing and is reported, and a gap read asked for from a day-file import's event loop
// is refused until the import's block of raw rows has ended.
#include <gtest/gtest.h>

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <algorithm>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/served_inside_open_block.h"
#include "orvomaster/acquisition/testing/station_readout_basis.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/day_files.h"
#include "orvomaster/rawtools/forms/gap_tools_panel.h"
#include "orvomaster/rawtools/forms/testing/raw_panel_window.h"
#include "orvomaster/rawtools/gap_tools.h"
#include "orvomaster/rawtools/raw_file_import.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Texte = std::vector<std::string>;

// The raw-data panel with the gap tools and the station Z0007 as the collector in row 3 of
// the list, whose counter file (number 4, memory file 0) is a ring of 10 positions holding
// records 0 to 13 (position 5 the oldest, 4 the newest). The whole ring was read out, then
// positions 8, 9, 10, 1 and 2 were lost from the raw table: a gap across the ring's wrap.
class GapReadTest : public ::testing::Test {
 protected:
  GapReadTest() : luecken_(*w_.panel) {
    b_.Fill(4, 10, 14);
    EXPECT_EQ(b_.ReadInfo(), 1);
    EXPECT_EQ(b_.Readout(), 0) << LetzterFehler;
    voll_ = b_.Rows(0);
    rohdaten.Execute("DELETE FROM Z0007 WHERE SatzNr IN (8, 9, 10, 1, 2)");
    b_.NewRecordRequests();
    TolvListe.push_back(b_.station());
    w_.zeile = 3;
    luecken_.LueckeLesen = [this](int32_t datei, TolvTyp& station, int32_t von, int32_t bis) {
      LueckeLink link{b_.peer.tcp(), b_.peer.comm(), b_.label, b_.lines};
      return LueckeFuellen(link, datei, station, von, bis, false);
    };
  }

  // The SatzNr column of the raw grid.
  Texte SatzNr() const {
    Texte texte;
    const ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
    for (int32_t r = 1; r < grid.Rows(); ++r) texte.push_back(grid.TextMatrix(r, 4));
    return texte;
  }
  // Loads the day of the records and types the NR of the rows at positions `von` and `bis`
  // into "Von Sp Platz" and "Bis Sp Platz".
  void LadenUndMarkieren(const std::string& von, const std::string& bis) {
    w_.Laden("01.07.2024", "02.07.2024");
    const ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
    for (int32_t r = 1; r < grid.Rows(); ++r) {
      if (grid.TextMatrix(r, 4) == von) w_.auswahl().Text7[0]->setText(Q(grid.TextMatrix(r, 0)));
      if (grid.TextMatrix(r, 4) == bis) w_.auswahl().Text7[1]->setText(Q(grid.TextMatrix(r, 0)));
    }
  }
  static QString Q(const std::string& text) { return QString::fromStdString(text); }

  testing::RawPanelWindow w_;
  testing::StationReadoutBasis b_;
  LueckenWerkzeuge luecken_;
  Texte voll_;
};

TEST_F(GapReadTest, TheGapIsReadFromTheStationIntoTheRawTableAndShownAfterReloading) {
  LadenUndMarkieren("7", "3");
  EXPECT_EQ(SatzNr(), (Texte{"5", "6", "7", "3", "4"}));
  QTest::mouseClick(luecken_.cmdLueckeFuellen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, Texte{});
  EXPECT_EQ(b_.Rows(0), voll_);
  // The two end positions first, then the range across the wrap.
  Texte gefragt;
  for (const char* p : {"7", "3", "7", "8", "9", "10", "1", "2", "3"}) {
    gefragt.push_back(std::string("y0007r0;4;") + p + ";;x");
  }
  EXPECT_EQ(b_.NewRecordRequests(), gefragt);
  EXPECT_EQ(Beschaeftigt, 0);
  w_.Laden("01.07.2024", "02.07.2024");
  EXPECT_EQ(SatzNr(), (Texte{"5", "6", "7", "8", "9", "10", "1", "2", "3", "4"}));
}

TEST_F(GapReadTest, ASilentStationIsReportedAndNothingIsStored) {
  LadenUndMarkieren("7", "3");
  b_.peer.station().faults().SetAlways(peers::Fault::Of(peers::FaultKind::kSilence));
  QTest::mouseClick(luecken_.cmdLueckeFuellen, Qt::LeftButton);
  ASSERT_EQ(w_.meldungen.size(), 1u);
  EXPECT_EQ(w_.meldungen[0].rfind("Fehler beim lesen : rc= ", 0), 0u) << w_.meldungen[0];
  EXPECT_EQ(b_.Rows(0).size(), 5u);
  EXPECT_EQ(Beschaeftigt, 0);
}

TEST_F(GapReadTest, NoReadWhileBusyOrWithoutPositions) {
  LadenUndMarkieren("7", "3");
  Beschaeftigt = 1;
  QTest::mouseClick(luecken_.cmdLueckeFuellen, Qt::LeftButton);
  Beschaeftigt = 0;
  w_.auswahl().Text7[1]->setText("");
  QTest::mouseClick(luecken_.cmdLueckeFuellen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, (Texte{kBeschaeftigt, kSpPlatzFehlt}));
  EXPECT_EQ(b_.NewRecordRequests(), Texte{});
  // A number that is no NR of a grid row is the position itself.
  const ui::FlexGrid& grid = *w_.panel->MSFlexGrid13;
  int32_t position = 1;
  for (bool frei = false; !frei; ++position) {
    frei = true;
    for (int32_t r = 1; r < grid.Rows(); ++r) {
      frei = frei && grid.TextMatrix(r, 0) != std::to_string(position);
    }
  }
  --position;
  w_.auswahl().Text7[0]->setText(Q(std::to_string(position)));
  w_.auswahl().Text7[1]->setText(Q(std::to_string(position)));
  QTest::mouseClick(luecken_.cmdLueckeFuellen, Qt::LeftButton);
  const Texte gefragt = b_.NewRecordRequests();
  ASSERT_FALSE(gefragt.empty());
  EXPECT_EQ(gefragt[0], "y0007r0;4;" + std::to_string(position) + ";;x");
}

// The button clicked and the read the panel calls, both from the event loop of a day-file
// import of the same station file, its block of raw rows open: refused with the text of the
// other raw-data tools, no position asked, nothing written into the import's transaction.
// Once the import has ended the same click fills the gap.
TEST_F(GapReadTest, AGapReadInsideAnImportsOpenBlockIsRefusedAndRunsAfterIt) {
  LadenUndMarkieren("7", "3");
  // A day file of 40 later records of the counter file: name, SatzNr, station time, values.
  TolvTyp station = b_.station();
  station.TmBasis = testing::kEpoch;
  ui::FlexGrid tagesdatei;
  tagesdatei.SetCols(5);
  tagesdatei.SetRows(1);
  for (int k = 100; k < 140; ++k) {
    tagesdatei.AddItem("Z0007\t" + std::to_string(k % 10 + 1) + "\t" +
                       std::to_string(testing::kFirst + 900LL * k) + "\t" + std::to_string(k) +
                       "\t" + std::to_string(10 * k));
  }
  RohImportZeiten zeiten;
  ASCII_GetTmVonBis(tagesdatei, 2, zeiten.von, zeiten.bis);

  std::string gelesen;
  testing::ServedInsideOpenBlock klick([&] {
    luecken_.cmdLueckeFuellen->click();
    gelesen = luecken_.LueckeLesen(0, TolvListe.back(), 7, 3);
  });
  EXPECT_EQ(RohdateiImportieren(station, 0, tagesdatei, zeiten), 0) << LetzterFehler;
  ASSERT_TRUE(klick.served());
  EXPECT_EQ(std::count(w_.meldungen.begin(), w_.meldungen.end(), kRohdatenBlockOffen), 1);
  EXPECT_EQ(gelesen, kRohdatenBlockOffen);
  EXPECT_EQ(b_.NewRecordRequests(), Texte{});
  EXPECT_EQ(b_.Rows(0).size(), 5u + 40u);
  EXPECT_EQ(Beschaeftigt, 0);
  EXPECT_EQ(RohdatenBloeckeOffen, 0);

  // The block has ended: the gap is filled, no row stored twice.
  w_.meldungen.clear();
  QTest::mouseClick(luecken_.cmdLueckeFuellen, Qt::LeftButton);
  EXPECT_EQ(w_.meldungen, Texte{});
  const Texte zeilen = b_.Rows(0);
  ASSERT_EQ(zeilen.size(), 10u + 40u);
  EXPECT_EQ(Texte(zeilen.begin(), zeilen.begin() + 10), voll_);
}

}  // namespace
}  // namespace orvo
