/*
 * Tests the raw-value corrections against a SQLite raw table Z2520 with fixed contents set up anew
 * for each test. Each test drives the public functions and checks the table values, the texts
 * shown through the callback, the daily log lines and LetzterFehler. Werte reads columns as "a|b"
 * strings ordered by NR; Liste fills a correction list grid from rows of four texts. The cases
 * cover starred and zero-only rows, refused keys and columns, period and file limits of the
 * multiplication, field parsing, and overflow clearing that stops at a missing column.
 */
#include "orvomaster/rawtools/raw_corrections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/database/testing/sqlite_raw_data.h"
#include "orvomaster/foundation/state.h"
#include "platform/ui/flex_grid.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Texte = std::vector<std::string>;

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

// The raw-data database on SQLite with the raw table Z2520 (47 inputs): NR 1 to 4 in memory
// file 0 and NR 5 to 8 in file 1, at T0, T0 + 900, ..., every value 2 in E001 to E012.
class RawCorrectionsTest : public SqliteRawDataTest {
 protected:
  void SetUp() override {
    SqliteRawDataTest::SetUp();
    // 47 inputs, so E048 is the first input the table lacks.
    testing::CreateRawTable("Z2520", 47, false);
    for (int32_t datei : {0, 1}) {
      for (int32_t k = 0; k < 4; ++k) {
        std::string sql = "INSERT INTO Z2520 (TM, DateiNr, SatzNr";
        std::string werte = ") VALUES (" + std::to_string(T0 + 900 * k) + ", " +
                            std::to_string(datei) + ", " + std::to_string(k + 1);
        for (int32_t e = 1; e <= 12; ++e) {
          // Builds E001 to E012; the inserted rows get NR 1 to 8 in insert order.
          sql += ", E0" + std::string(e < 10 ? "0" : "") + std::to_string(e);
          werte += ", 2";
        }
        rohdaten.Execute(sql + werte + ")");
      }
    }
  }

  static Texte Werte(const std::string& spalten) {
    return RawRows(rohdaten, "SELECT " + spalten + " FROM Z2520 ORDER BY NR");
  }
  static void Liste(ui::FlexGrid& liste, const std::vector<Texte>& zeilen) {
    liste.SetCols(5);
    liste.SetRows(static_cast<int32_t>(zeilen.size()) + 1);
    for (size_t r = 0; r < zeilen.size(); ++r) {
      for (int32_t c = 0; c < 4; ++c) {
        liste.SetTextMatrix(static_cast<int32_t>(r) + 1, c, zeilen[r][static_cast<size_t>(c)]);
      }
    }
  }
  // The log lines written so far.
  Texte LogZeilen() const {
    Texte zeilen;
    const std::string log = folder_.Log();
    size_t start = 0;
    // Splits the log at LF, drops a trailing CR, and keeps each line from "Z2520 ; " on, cutting
    // whatever precedes it.
    for (size_t ende; (ende = log.find('\n', start)) != std::string::npos; start = ende + 1) {
      std::string zeile = log.substr(start, ende - start);
      if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
      const size_t name = zeile.find("Z2520 ; ");
      if (name != std::string::npos) zeilen.push_back(zeile.substr(name));
    }
    return zeilen;
  }
};

TEST_F(RawCorrectionsTest, TheListRunsOneUpdateAndOneLogLinePerUnstarredRow) {
  EXPECT_EQ(AenderungText("Z2520", "14436", "E010", "1234,5"),
            " update Z2520\r\n set E010 = 1234.5\r\n where Nr = 14436");
  ui::FlexGrid liste;
  // The middle row is starred; the last has an empty Neu, which is written as 0.
  Liste(liste, {{"1", "E010", "2", "1234,5"}, {"2*", "E010", "2", "9"}, {"3", "e011", "2", ""}});
  // Three rows are counted although only two run.
  EXPECT_EQ(AenderungenFrage(liste), "3 Änderung weren durchgeführt!\r\n");
  Texte gezeigt;
  int pumpen = 0;
  EXPECT_EQ(AenderungenAusfuehren(
                rohdaten, "Z2520", liste, false,
                [&](const std::string& t) { gezeigt.push_back(t); }, [&] { ++pumpen; }),
            2);
  // RawRows shows the stored 1234.5 with a decimal comma.
  EXPECT_EQ(Werte("E010, E011").at(0), "1234,5|2");
  EXPECT_EQ(Werte("E010, E011").at(1), "2|2");
  EXPECT_EQ(Werte("E010, E011").at(2), "2|0");
  // The text shows the column as typed ("e011"), while the update uses the capitalised name.
  EXPECT_EQ(gezeigt.back(), " update Z2520\r\n set e011 = 0\r\n where Nr = 3");
  // `pumpe` runs once per unstarred row, so 2.
  EXPECT_EQ(pumpen, 2);
  EXPECT_EQ(LogZeilen(),
            (Texte{"Z2520 ; Update ; Pos=1; Eing. = E010; OldWert = 2; NewWert = 1234,5",
                   "Z2520 ; Update ; Pos=3; Eing. = e011; OldWert = 2; NewWert = "}));
}

TEST_F(RawCorrectionsTest, ZeroOnlyModeWritesZeroValuesAndLogsEveryRow) {
  // Only NR 1 now has Wert 0 in the table, matching the list's first Wert.
  rohdaten.Execute("UPDATE Z2520 SET E010 = 0 WHERE NR = 1");
  ui::FlexGrid liste;
  Liste(liste, {{"1", "E010", "0", "7"}, {"2", "E010", "12,5", "8"}});
  // Row 2's Wert "12,5" is not 0, so only one update runs; both rows are still logged.
  EXPECT_EQ(AenderungenAusfuehren(rohdaten, "Z2520", liste, true, {}, {}), 1);
  EXPECT_EQ(Werte("E010"), (Texte{"7", "2", "2", "2", "2", "2", "2", "2"}));
  EXPECT_EQ(LogZeilen().size(), 2u);
}

TEST_F(RawCorrectionsTest, ARowThatIsNoKeyOrNoColumnStopsTheListThere) {
  struct Fall {
    Texte zweite;
    std::string fehler;
  };
  // The second row fails each time; row 1 has already been written and row 3 is never reached.
  const Fall faelle[] = {
      {{"abc", "E010", "2", "9"}, "Nr ist keine Zahl : abc"},
      {{"2 OR 1=1", "E010", "2", "9"}, "Nr ist keine Zahl : 2 OR 1=1"},
      {{"2", "E048", "2", "9"}, "Keine Spalte der Tabelle Z2520 : E048"},
      {{"2", "NR", "2", "9"}, "Keine Spalte der Tabelle Z2520 : NR"},
      {{"2", "E010=0,E011", "2", "9"}, "Keine Spalte der Tabelle Z2520 : E010=0,E011"},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.fehler);
    // Resets E010 so each case starts from the same values.
    rohdaten.Execute("UPDATE Z2520 SET E010 = 2");
    ui::FlexGrid liste;
    Liste(liste, {{"1", "E010", "2", "5"}, fall.zweite, {"3", "E010", "2", "6"}});
    EXPECT_EQ(AenderungenAusfuehren(rohdaten, "Z2520", liste, false, {}, {}), -1);
    EXPECT_EQ(LetzterFehler, fall.fehler);
    EXPECT_EQ(Werte("E010"), (Texte{"5", "2", "2", "2", "2", "2", "2", "2"}));
  }
  ui::FlexGrid liste;
  Liste(liste, {{"1", "E010", "2", "5"}});
  // An unknown table fails before any row is read.
  EXPECT_EQ(AenderungenAusfuehren(rohdaten, "Z2521", liste, false, {}, {}), -1);
  EXPECT_EQ(LetzterFehler, "Keine Rohdatentabelle : Z2521");
}

TEST_F(RawCorrectionsTest, MultiplicationChangesOnlyThePeriodAndMemoryFile) {
  // The question keeps the comma of the typed factor and the Access form.
  EXPECT_EQ(MultiplizierenFrage("Z2520", 10, "0,001", T0, T0 + 900, 0),
            "Datenänderung an sehr vielen Daten! Möchten Sie fortfahren?\r\n\r\n UPDATE Z2520 "
            "SET Z2520.E010 = [E010]*0,001 WHERE ((((Z2520.TM)>=1704067200) AND "
            "(Z2520.TM)<=1704068100) AND ((Z2520.DATEINR)=0));");
  double faktor = 0;
  ASSERT_TRUE(FaktorLesen("0,5", faktor));
  EXPECT_EQ(faktor, 0.5);
  // Inputs 3 to 5, file 1, Tm T0+900 to T0+1800: NR 6 and 7 drop from 2 to 1 and NR 8 (T0+2700) is
  // not touched.
  ASSERT_TRUE(RohdatenMultiplizieren(rohdaten, "Z2520", 3, 5, faktor, T0 + 900, T0 + 1800, 1));
  EXPECT_EQ(Werte("DateiNr, E002, E003, E004, E005, E006"),
            (Texte{"0|2|2|2|2|2", "0|2|2|2|2|2", "0|2|2|2|2|2", "0|2|2|2|2|2", "1|2|2|2|2|2",
                   "1|2|1|1|1|2", "1|2|1|1|1|2", "1|2|2|2|2|2"}));
  // An input the table lacks refuses the whole run before anything changes.
  const Texte vorher = Werte("E002, E003");
  // Input 48 is refused during the check, so E002 and E003 keep the values they had before this
  // call.
  EXPECT_FALSE(RohdatenMultiplizieren(rohdaten, "Z2520", 2, 48, 3, T0, T0 + 1800, 0));
  EXPECT_EQ(LetzterFehler, "Keine Spalte der Tabelle Z2520 : Eingang 48");
  EXPECT_EQ(Werte("E002, E003"), vorher);
  // Input 0 has no column name and fails the same way.
  EXPECT_FALSE(RohdatenMultiplizieren(rohdaten, "Z2520", 0, 1, 3, T0, T0, 0));
  EXPECT_EQ(Werte("E001").at(0), "2");
}

TEST_F(RawCorrectionsTest, TheFactorAndThePeriodFieldsAreReadOrRefused) {
  struct Faktor {
    std::string text;
    bool gilt;
    double wert;
  };
  for (const Faktor& f : {Faktor{"0,001", true, 0.001}, Faktor{" 2.5 ", true, 2.5},
                          Faktor{"1e3", true, 1000}, Faktor{"", false, 0}, Faktor{"0.5x", false, 0},
                          Faktor{"1,000,5", false, 0}, Faktor{"1; DROP TABLE Z2520", false, 0}}) {
    SCOPED_TRACE(f.text);
    double wert = -1;
    EXPECT_EQ(FaktorLesen(f.text, wert), f.gilt);
    if (f.gilt) {
      EXPECT_DOUBLE_EQ(wert, f.wert);
    }
  }
  ui::FlexGrid grid;
  grid.SetCols(5);
  grid.SetRows(3);
  // Row 1's DT is 15 minutes after T0, so row number "1" gives T0 + 900.
  grid.SetTextMatrix(1, 2, "01.01.2024 00:15:00");
  grid.SetTextMatrix(2, 2, "");
  struct Feld {
    std::string text;
    int32_t tm;
  };
  for (const Feld& f :
       {Feld{"01.01.2024", T0}, Feld{"1", T0 + 900}, Feld{" 1 ", T0 + 900}, Feld{"2", 0},
        Feld{"3", 0}, Feld{"0", 0}, Feld{"x", 0}, Feld{"31.12.1969", 0}}) {
    SCOPED_TRACE(f.text);
    int32_t tm = -1;
    EXPECT_EQ(PeriodenFeldTm(grid, f.text, tm), f.tm > 0);
    if (f.tm > 0) {
      EXPECT_EQ(tm, f.tm);
    }
  }
}

TEST_F(RawCorrectionsTest, OverflowRemovalClearsOnlyTheMarkOfTheShownFile) {
  // NR 2 is in file 0, NR 6 in file 1; only file 1 is cleared below.
  rohdaten.Execute("UPDATE Z2520 SET E008 = 2147483647, E047 = 2147483647 WHERE NR IN (2, 6)");
  // One below the overflow value, which must stay.
  rohdaten.Execute("UPDATE Z2520 SET E009 = 2147483646 WHERE NR = 6");
  ui::FlexGrid grid;
  grid.SetCols(5);
  grid.SetRows(1);
  // A grid with only its header row refuses the run before anything changes.
  EXPECT_FALSE(UeberlaufEntfernen(rohdaten, "Z2520", grid, 1, {}, {}));
  EXPECT_EQ(LetzterFehler, kKeineDaten);
  EXPECT_EQ(Werte("E008").at(5), "2147483647");

  grid.SetRows(2);
  Texte gezeigt;
  ASSERT_TRUE(UeberlaufEntfernen(rohdaten, "Z2520", grid, 1,
                                 [&](const std::string& t) { gezeigt.push_back(t); }, {}));
  // 40 column statements plus "Fertig".
  EXPECT_EQ(gezeigt.size(), 41u);
  EXPECT_EQ(gezeigt.front(), "Update Z2520 set E008 = 0 where  E008 = 2147483647 and DateiNr = 1");
  EXPECT_EQ(gezeigt.back(), "Fertig");
  EXPECT_EQ(Werte("E008, E009, E047").at(1), "2147483647|2|2147483647");
  EXPECT_EQ(Werte("E008, E009, E047").at(5), "0|2147483646|0");
}

TEST_F(RawCorrectionsTest, OverflowRemovalStopsAtAColumnTheTableLacks) {
  // 39 inputs, so E040 is the first column of the loop the table lacks.
  testing::CreateRawTable("Z0039", 39, false);
  rohdaten.Execute("INSERT INTO Z0039 (DateiNr, E008, E039) VALUES (0, 2147483647, 2147483647)");
  ui::FlexGrid grid;
  grid.SetRows(2);
  Texte gezeigt;
  EXPECT_FALSE(UeberlaufEntfernen(rohdaten, "Z0039", grid, 0,
                                  [&](const std::string& t) { gezeigt.push_back(t); }, {}));
  // The database error mentions the missing column.
  EXPECT_NE(LetzterFehler.find("E040"), std::string::npos) << LetzterFehler;
  EXPECT_EQ(gezeigt.back(), "Update Z0039 set E040 = 0 where  E040 = 2147483647 and DateiNr = 0");
  // E008 and E039 ran before the failure and stay cleared.
  EXPECT_EQ(RawRows(rohdaten, "SELECT E008, E039 FROM Z0039"), (Texte{"0|0"}));
}

}  // namespace
}  // namespace orvo
