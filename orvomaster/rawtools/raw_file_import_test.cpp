#include "orvomaster/rawtools/raw_file_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/database/testing/sqlite_raw_data.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/rawtools/day_files.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;

// 01.01.1980 00:00:00 as a Tm (date -u -d 1980-01-01 +%s).
constexpr int32_t k1980 = 315532800;

void Fuellen(ui::FlexGrid& grid, const std::vector<std::vector<std::string>>& zeilen) {
  grid.SetCols(static_cast<int32_t>(zeilen[0].size()));
  grid.SetRows(static_cast<int32_t>(zeilen.size()) + 1);
  for (size_t r = 0; r < zeilen.size(); ++r) {
    for (size_t c = 0; c < zeilen[r].size(); ++c) {
      grid.SetTextMatrix(static_cast<int32_t>(r) + 1, static_cast<int32_t>(c), zeilen[r][c]);
    }
  }
}

// The raw-data database on SQLite with the raw table of the central station Z1234, whose
// memory file 4 holds the record number in field 1, the station time (from 1980) in field 2
// and two inputs from field 3.
class RawFileImportTest : public SqliteRawDataTest {
 protected:
  void SetUp() override {
    SqliteRawDataTest::SetUp();
    testing::CreateRawTable("Z1234", 4, false);
    station_.iername = "Z1234";
    station_.IERTyp = "Quelm";
    station_.AnzEing = 2;
    station_.TmBasis = k1980;
    for (TolvHSDatei& h : station_.HS_Datei) {
      h.HS_SpalteSpPlatzNr = 1;
      h.HS_SpalteTm = 2;
      h.HS_SpalteStartEing = 3;
      h.HS_AnzEing = 2;
    }
    ui::SetMsgBoxAnswerer([](const std::string&, int, const std::string&) { return ui::vbYes; });
  }
  void TearDown() override {
    ui::SetMsgBoxAnswerer({});
    SqliteRawDataTest::TearDown();
  }
  std::vector<std::string> Zeilen() {
    return RawRows(rohdaten, "SELECT Tm, DateiNr, SatzNr, E001, E002 FROM Z1234 ORDER BY Tm");
  }
  TolvTyp station_;
  ui::FlexGrid grid_;
};

TEST_F(RawFileImportTest, AStationDayFileImportedTwiceIsStoredOnce) {
  // Station times of 14.06.2013 10:00 and 10:15 counted from 1980.
  const int32_t t1 = 1371204000 - k1980;
  Fuellen(grid_, {{"Z1234", "7", std::to_string(t1), "5", "1,5"},
                  {"Z1234", "8", std::to_string(t1 + 900), "6", "2"}});
  RohImportZeiten zeiten;
  ASCII_GetTmVonBis(grid_, 2, zeiten.von, zeiten.bis);
  ASSERT_EQ(RohdateiImportieren(station_, 4, grid_, zeiten), 0);
  const std::vector<std::string> erwartet = {"1371204000|4|7|5|1,5", "1371204900|4|8|6|2"};
  EXPECT_EQ(Zeilen(), erwartet);
  // The second import compares with the stored times and stores nothing.
  ASSERT_EQ(RohdateiImportieren(station_, 4, grid_, zeiten), 0);
  EXPECT_EQ(Zeilen(), erwartet);
  // Another memory file is another set of rows.
  ASSERT_EQ(RohdateiImportieren(station_, 5, grid_, zeiten), 0);
  EXPECT_EQ(Zeilen().size(), 4u);
}

TEST_F(RawFileImportTest, ALoggerFileWithAnOffsetIsStoredOnce) {
  TolvTyp logger = station_;
  logger.TmBasis = 0;
  Fuellen(grid_, {{"Z1234", "1", "1000", "5", "1"}, {"Z1234", "2", "1900", "6", "2"}});
  RohImportZeiten zeiten{1000, 1900, 1371203000, false};
  ASSERT_EQ(RohdateiImportieren(logger, 0, grid_, zeiten), 0);
  ASSERT_EQ(RohdateiImportieren(logger, 0, grid_, zeiten), 0);
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"1371204000|0|1|5|1", "1371204900|0|2|6|2"}));
}

TEST_F(RawFileImportTest, MBusTimesFrom1970AreStoredAsTheyStand) {
  // Column 2 already holds the Tm of each row; the station's time base is not added.
  Fuellen(grid_, {{"x", "3", "1371204900", "6", "2"}, {"x", "2", "1371204000", "5", "1"}});
  RohImportZeiten zeiten;
  ASCII_GetTmVonBis(grid_, 2, zeiten.bis, zeiten.von);
  zeiten.offset = 99;
  zeiten.ab1970 = true;
  ASSERT_EQ(RohdateiImportieren(station_, 4, grid_, zeiten), 0);
  ASSERT_EQ(RohdateiImportieren(station_, 4, grid_, zeiten), 0);
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"1371204000|4|2|5|1", "1371204900|4|3|6|2"}));
  EXPECT_EQ(station_.TmBasis, k1980);
}

// A line whose time plus the station's time base passes the Tm range is refused alone; the
// other lines are stored. A file of such lines alone is refused whole, without the insert's
// question.
TEST_F(RawFileImportTest, LinesWhoseStoredTimeLeavesTheTmRangeAreRefused) {
  const int32_t t1 = 1371204000 - k1980;
  const std::string zuSpaet = "2000000000";  // 2315532800 once the time base is added
  struct Fall {
    std::vector<std::vector<std::string>> zeilen;
    std::vector<int32_t> abgelehnt;
    std::vector<std::string> gespeichert;
  };
  const Fall faelle[] = {
      {{{"Z1234", "7", std::to_string(t1), "5", "1"},
        {"Z1234", "8", zuSpaet, "9", "9"},
        {"Z1234", "9", std::to_string(t1 + 900), "6", "2"}},
       {2},
       {"1371204000|4|7|5|1", "1371204900|4|9|6|2"}},
      // The last line gives the span's end: the window still opens.
      {{{"Z1234", "7", std::to_string(t1), "5", "1"}, {"Z1234", "8", zuSpaet, "9", "9"}},
       {2},
       {"1371204000|4|7|5|1"}},
      {{{"Z1234", "7", "99999999999", "5", "1"}, {"Z1234", "8", zuSpaet, "9", "9"}}, {1, 2}, {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.zeilen.size());
    rohdaten.Execute("DELETE FROM Z1234");
    int fragen = 0;
    ui::SetMsgBoxAnswerer([&](const std::string&, int, const std::string&) {
      ++fragen;
      return ui::vbYes;
    });
    Fuellen(grid_, f.zeilen);
    RohImportZeiten zeiten;
    ASCII_GetTmVonBis(grid_, 2, zeiten.von, zeiten.bis);
    GridImportCounts gezaehlt;
    EXPECT_EQ(RohdateiImportieren(station_, 4, grid_, zeiten, "Z1234_HS04.txt", &gezaehlt),
              kZeilenAbgelehnt);
    EXPECT_EQ(gezaehlt.refused_rows, f.abgelehnt);
    EXPECT_NE(LetzterFehler.find("Zeilen abgelehnt: " + std::to_string(f.abgelehnt.front())),
              std::string::npos)
        << LetzterFehler;
    EXPECT_EQ(Zeilen(), f.gespeichert);
    EXPECT_EQ(fragen, f.gespeichert.empty() ? 0 : 1);
  }
}

TEST_F(RawFileImportTest, ACollectorWithoutRawTableImportsNothing) {
  station_.iername = "Z9999";
  Fuellen(grid_, {{"Z9999", "1", "1000", "5", "1"}});
  EXPECT_EQ(RohdateiImportieren(station_, 4, grid_, RohImportZeiten{1000, 1000, 0, false}), -2);
  EXPECT_EQ(LetzterFehler, "Keine Rohdatentabelle : Z9999");
}

TEST(DayFiles, TagsMemoryFilesAndSpans) {
  EXPECT_EQ(DateiKennung("Z1234", 4), "HS04");
  EXPECT_EQ(DateiKennung("Z1234", 77), "HS77");
  EXPECT_EQ(DateiKennung("S0815", 4), "0");
  EXPECT_EQ(DateiKennung("z1234", 4), "0");

  int32_t n = -1;
  for (const std::string gut : {"0", "11", " 4 "}) EXPECT_TRUE(HsDateiNrLesen(gut, n)) << gut;
  EXPECT_EQ(n, 4);
  for (const std::string schlecht : {"12", "-1", "", "4a", "255"}) {
    EXPECT_FALSE(HsDateiNrLesen(schlecht, n)) << schlecht;
  }

  ui::FlexGrid grid;
  int32_t von = -1, bis = -1;
  grid.SetRows(1);
  ASCII_GetTmVonBis(grid, 0, von, bis);
  EXPECT_EQ(von, 0);
  EXPECT_EQ(bis, 0);
  Fuellen(grid, {{"0"}, {"100.5"}, {"x"}, {"300,9"}, {"0"}});
  ASCII_GetTmVonBis(grid, 0, von, bis);
  EXPECT_EQ(von, 100);  // half to even, as Python's round(100.5)
  EXPECT_EQ(bis, 300);
  Fuellen(grid, {{"0"}, {"0"}});
  ASCII_GetTmVonBis(grid, 0, von, bis);
  EXPECT_EQ(von, 0);
  EXPECT_EQ(bis, 0);
  // A time beyond the Long range carries no time; a column the file lacks gives no span.
  Fuellen(grid, {{"99999999999"}, {"100"}, {"200"}, {"-99999999999"}});
  ASCII_GetTmVonBis(grid, 0, von, bis);
  EXPECT_EQ(von, 100);
  EXPECT_EQ(bis, 200);
  ASCII_GetTmVonBis(grid, 3, von, bis);
  EXPECT_EQ(von, 0);
  EXPECT_EQ(bis, 0);
  // A last line cut inside its time gives no bound: the span ends at the last whole line.
  Fuellen(grid, {{"1", "1371204000", "5", "6"}, {"2", "1371204900", "5", "6"}, {"3", "13712"}});
  ASCII_GetTmVonBis(grid, 1, von, bis);
  EXPECT_EQ(von, 1371204000);
  EXPECT_EQ(bis, 1371204900);
}

// A file whose lines lack a value, or whose last line is cut, stores its whole lines; the
// others are marked red in the grid and counted, and a second import stores nothing more.
TEST_F(RawFileImportTest, RefusedLinesAreMarkedAndCounted) {
  const int32_t t1 = 1371204000 - k1980;
  Fuellen(grid_, {{"Z1234", "7", std::to_string(t1), "5", "1,5"},
                  {"Z1234", "8", std::to_string(t1 + 900), "abc", "2"},
                  {"Z1234", "9", std::to_string(t1 + 1800), "7", "3"},
                  {"Z1234", "10", std::to_string(t1 + 2700).substr(0, 4)}});
  RohImportZeiten zeiten;
  ASCII_GetTmVonBis(grid_, 2, zeiten.von, zeiten.bis);
  EXPECT_EQ(zeiten.bis, t1 + 1800);
  GridImportCounts gezaehlt;
  ASSERT_EQ(RohdateiImportieren(station_, 4, grid_, zeiten, "Z1234_HS04_130614.txt", &gezaehlt), 0);
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"1371204000|4|7|5|1,5", "1371205800|4|9|7|3"}));
  EXPECT_EQ(gezaehlt.stored, 2);
  EXPECT_EQ(gezaehlt.refused, 2);
  EXPECT_EQ(gezaehlt.refused_rows, (std::vector<int32_t>{2, 4}));
  grid_.SetRow(2);
  grid_.SetCol(3);
  EXPECT_EQ(grid_.CellBackColor(), 0x0000FF);
  grid_.SetRow(3);
  EXPECT_EQ(grid_.CellBackColor(), 0);
  ASSERT_EQ(RohdateiImportieren(station_, 4, grid_, zeiten, "Z1234_HS04_130614.txt", &gezaehlt), 0);
  EXPECT_EQ(gezaehlt.stored, 0);
  EXPECT_EQ(gezaehlt.present, 2);
  EXPECT_EQ(Zeilen().size(), 2u);
}

}  // namespace
}  // namespace orvo
