// The raw grid's writing tools on the private MariaDB server (engine 5): the value and
// whole-row saves, the back-calculation of counter readings, the min/max removal and the
// summer-to-winter shift, each on raw tables in the server's layout.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/grid_test_support.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/rawtools/collector_maintenance.h"
#include "orvomaster/rawtools/raw_grid_corrections.h"
#include "orvomaster/rawtools/raw_grid_min_max.h"
#include "orvomaster/rawtools/raw_grid_saves.h"
#include "orvomaster/rawtools/testing/raw_tools_mariadb_test.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
namespace vb = platform::vb;
using Rows = std::vector<std::string>;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

std::string Tm(int32_t tm) { return std::to_string(tm); }

// Mandant 005 with raw table S0012 (three inputs, the server's layout) and MINMAXTM on the
// server as rohdaten; questions answered Yes.
class RawGridMariaDbTest : public RawToolsMariaDbFixture {
 protected:
  void SetUp() override {
    RawToolsMariaDbFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    rohdatenTyp = 5;
    RohdatenOeffnen();
    testing::CreateRawTable("S0012", 3, true);
    MinMaxTmAnlegen();
    sammler_.iername = "S0012";
    for (TolvHSDatei& h : sammler_.HS_Datei) h.HS_AnzEing = 3;
    JaAntworten();
  }
  // A row of S0012 with its DT; its NR.
  static int32_t Zeile(int32_t dateiNr, int32_t tm, int32_t satz, double e1, int32_t mez = 2) {
    int32_t t = tm;
    ExecuteBound(rohdaten,
                 "INSERT INTO S0012 (TM, DT, DateiNr, SatzNr, MEZ, E001, E002, E003, Databox_ID) "
                 "VALUES (?, ?, ?, ?, ?, ?, 0, 0, 0)",
                 {vb::Variant(tm), vb::Variant(TmToDateTage(t)), vb::Variant(dateiNr),
                  vb::Variant(satz), vb::Variant(mez), vb::Variant(e1)});
    return LastInsertId(rohdaten);
  }
  static Rows Werte(const std::string& where) {
    return RawRows(rohdaten,
                   "SELECT TM, SatzNr, E001, E002 FROM S0012 WHERE " + where + " ORDER BY TM");
  }

  TolvTyp sammler_;
};

TEST_F(RawGridMariaDbTest, ValueSaveAddsFilledRowsOnceAndUpdatesExistingOnes) {
  const int32_t nr = Zeile(0, T0, 100, 10);
  Zeile(0, T0 + 2700, 103, 13);
  ui::FlexGrid grid;
  testing::FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001", "E002", "E003"},
                           {Tm(nr), "0", "", Tm(T0), "100", "10,5", "1", "2"},
                           {"", "0", "", Tm(T0 + 900), "-2", "11", "1", "2"},
                           {"", "0", "", Tm(T0 + 1800), "-2", "12", "1", "2"}});
  const auto still = [](const std::string&) {};
  const auto weiter = [] { return false; };
  WerteSpeichernErgebnis e = WerteSpeichern(rohdaten, grid, sammler_, 0, 1, 3, still, weiter);
  ASSERT_TRUE(e.gespeichert) << LetzterFehler;
  EXPECT_EQ(e.geaendert, 1);
  EXPECT_EQ(e.neu, 2);
  EXPECT_EQ(Werte("DateiNr = 0"), (Rows{Tm(T0) + "|100|10,5|1", Tm(T0 + 900) + "|0|11|1",
                                        Tm(T0 + 1800) + "|0|12|1", Tm(T0 + 2700) + "|103|13|0"}));
  e = WerteSpeichern(rohdaten, grid, sammler_, 0, 1, 3, still, weiter);
  EXPECT_EQ(e.neu, 0);
  EXPECT_EQ(Werte("DateiNr = 0").size(), 4u);
  // The whole-row save: an edited cell reaches its row, an unknown NR is refused.
  grid.SetTextMatrix(1, 6, "7");
  ZeilenSpeichern(rohdaten, grid, "S0012", 0, 1, 1);
  EXPECT_EQ(RawRows(rohdaten, "SELECT E002 FROM S0012 WHERE NR = " + Tm(nr)), (Rows{"7"}));
  grid.SetTextMatrix(1, 0, "99999");
  ZeilenSpeichern(rohdaten, grid, "S0012", 0, 1, 1);
  EXPECT_EQ(meldungen_, (Rows{"Fehler beim speichern Zeile 1"}));
  EXPECT_EQ(Werte("1 = 1").size(), 4u);
}

// On the server, too, "Zeile Speichern" writes a row whole or not at all: "abc" in E001 or a
// DT that is no date keeps E002 out as well, and the message names the refused cell.
TEST_F(RawGridMariaDbTest, WholeRowSaveWritesARowWholeOrNotAtAll) {
  const int32_t nr = Zeile(0, T0, 100, 10);
  struct Fall {
    int32_t spalte;
    std::string text;
    std::string feld;
  };
  for (const Fall& f : {Fall{5, "abc", "E001"}, Fall{2, "kein Datum", "DT"}}) {
    SCOPED_TRACE(f.feld);
    meldungen_.clear();
    ui::FlexGrid grid;
    testing::FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001", "E002", "E003"},
                             {Tm(nr), "0", "", Tm(T0), "100", "10", "55", "0"}});
    grid.SetTextMatrix(1, f.spalte, f.text);
    ZeilenSpeichern(rohdaten, grid, "S0012", 0, 1, 1);
    EXPECT_EQ(Werte("1 = 1"), (Rows{Tm(T0) + "|100|10|0"}));
    ASSERT_EQ(meldungen_.size(), 1u);
    EXPECT_EQ(meldungen_[0].rfind(
                  "Fehler beim speichern Zeile 1 : Feld " + f.feld + ": Wert '" + f.text + "'", 0),
              0u)
        << meldungen_[0];
  }
}

TEST_F(RawGridMariaDbTest, BackCalculationChangesTheChosenFileOnly) {
  const double werte[] = {460, 470, 480, 500};
  for (int i = 0; i < 4; ++i) {
    Zeile(0, T0 + 900 * i, i, werte[i]);
    Zeile(1, T0 + 900 * i, i, 7);
  }
  int32_t tAb = T0 + 2700;
  ASSERT_EQ(ZaehlerStaendeZurueckRechnen(rohdaten, "S0012", 0, 1, 1, TmToDate(tAb)), 0)
      << LetzterFehler;
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001 FROM S0012 WHERE DateiNr = 0 ORDER BY TM"),
            (Rows{"480", "490", "500", "500"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001 FROM S0012 WHERE DateiNr = 1 ORDER BY TM"),
            (Rows{"7", "7", "7", "7"}));
}

TEST_F(RawGridMariaDbTest, MinMaxRemovalAndTheShiftRunOnTheServer) {
  const int32_t n1 = Zeile(0, T0, 1, 100);
  Zeile(0, T0 + 900, 2, 50);
  Zeile(0, T0 + 1800, 3, 300);
  const int32_t n4 = Zeile(0, T0 + 2700, 4, 200);
  ui::FlexGrid grid;
  testing::FillGrid(grid, {{"NR", "DateiNr", "DT", "Tm", "SatzNr", "E001"},
                           {Tm(n1), "0", "", "", "", "100"},
                           {Tm(n4), "0", "", "", "", "200"}});
  std::string letzte;
  ASSERT_TRUE(MinMaxEntfernen(rohdaten, grid, "S0012", {1, 2, 40}, letzte)) << LetzterFehler;
  EXPECT_EQ(RawRows(rohdaten, "SELECT E001 FROM S0012 ORDER BY TM"),
            (Rows{"100", "0", "0", "200"}));
  EXPECT_EQ(letzte.rfind("Update `S0012` set E001 = 0 where", 0), 0u) << letzte;

  // The shift: rows not marked MEZ 2 from the bound on, in store order.
  rohdaten.Execute("DELETE FROM S0012");
  Zeile(0, T0 + 3600, 1, 1, 0);
  Zeile(0, T0 - 100, 2, 1, 0);
  Zeile(0, T0 + 7200, 3, 1, 0);
  int32_t letzter = 0;
  EXPECT_EQ(SommerAufWinterVerschieben(rohdaten, "S0012", T0 - 449, letzter), 2) << LetzterFehler;
  EXPECT_EQ(RawRows(rohdaten, "SELECT TM, MEZ FROM S0012 ORDER BY NR"),
            (Rows{Tm(T0) + "|2", Tm(T0 - 100) + "|0", Tm(T0 + 3600) + "|2"}));
  EXPECT_TRUE(RawRows(rohdaten, "SELECT * FROM MINMAXTM").empty());
  EXPECT_EQ(letzter, T0 + 3600);
}

}  // namespace
}  // namespace orvo
