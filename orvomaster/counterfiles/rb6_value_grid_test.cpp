/*
 * Tests the grid listing against a temporary client folder. In that folder, the increment fixture
 * is the file of meter 4711 under tariff 1, and AktZaehler points to it. The tests check the
 * captions, the cell texts with their differences and the consumption column. They also cover a Tm
 * of 0, the grid sizes for edge ranges, a missing file, and selecting the records by time or date.
 */
#include "orvomaster/counterfiles/rb6_value_grid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/state.h"
#include "orvomaster/counterfiles/testing/mandant_folder.h"
#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

// 01.01.2024 00:00. The fixture holds the readings 0, 5, 12.25 and 13.25 at T0 .. T0 + 2700
// in records 10 to 13.
constexpr int32_t T0 = 1704067200;

class Rb6ValueGridTest : public ::testing::Test {
 protected:
  // Global state is reset on both sides so that AktZaehler and LetzterFehler do not carry over
  // between tests.
  void SetUp() override {
    ResetFoundationState();
    AktZaehler = {};
    testing::Mandant001(dir_);
    dir_.WriteFile("DB001/Z1/004711001.orvo", testing::FixtureBytes("rb6_zuwachs.orvo"));
    AktZaehler.lznr = 4711;
    AktZaehler.BasisTarif = 1;
    // The file is written with slashes, but the meter's path is given under DBPath with
    // backslashes, as the code under test builds it.
    AktZaehler.DatenDatei = DBPath + "Z1\\004711001.orvo";
  }
  void TearDown() override {
    AktZaehler = {};
    ResetFoundationState();
  }

  // The cells of row `zeile`.
  std::vector<std::string> Zeile(int32_t zeile) const {
    std::vector<std::string> zellen;
    for (int32_t c = 0; c < grid_.Cols(); ++c) zellen.push_back(grid_.TextMatrix(zeile, c));
    return zellen;
  }

  // Expected dates use the same conversion as the listing, so the tests do not depend on the date
  // format.
  static std::string Datum(int32_t tm) { return TmToText(tm); }

  platform::fs::TempFolder dir_;
  platform::ui::FlexGridModel grid_;
};

TEST_F(Rb6ValueGridTest, ListsRecordsWithTheirDifferences) {
  int32_t start = 10, ende = 13;
  std::string pfad;
  // An empty pfad must come back derived from DBPath, the meter number and the tariff.
  ASSERT_EQ(RB6_PosBereichInGrid(4711, start, ende, grid_, 1, pfad, 1, 1, 0), 0);
  EXPECT_EQ(pfad, DBPath + "Z1\\004711001.orvo");
  // Four records plus caption row 0.
  ASSERT_EQ(grid_.Rows(), 5);
  using Z = std::vector<std::string>;
  EXPECT_EQ(Zeile(0), (Z{"SatzNr", "Datum", "Tm", "Z-Stand", "TmDiff", "Imulse Diff"}));
  // The first listed record has no record before it, so both difference cells stay empty.
  EXPECT_EQ(Zeile(1), (Z{"10", Datum(T0), "1704067200", "0", "", ""}));
  EXPECT_EQ(Zeile(2), (Z{"11", Datum(T0 + 900), "1704068100", "5", "900", "5"}));
  // 12.25 - 5 = 7.25, shown with a comma as CStr writes it.
  EXPECT_EQ(Zeile(3), (Z{"12", Datum(T0 + 1800), "1704069000", "12,25", "900", "7,25"}));
  EXPECT_EQ(Zeile(4), (Z{"13", Datum(T0 + 2700), "1704069900", "13,25", "900", "1"}));
}

TEST_F(Rb6ValueGridTest, FactorsAddTheConsumptionColumn) {
  struct Fall {
    double faktor, divisor, offset;
    int32_t spalten;
    std::string verbrauch;  // of record 12
  };
  // Record 12 has an impulse difference of 7.25. Faktor 2 gives 14.5, divisor 2 gives 3.625, and
  // offset 0.25 gives 7. The neutral factors keep six columns.
  const Fall faelle[] = {
      {1, 1, 0, 6, ""}, {2, 1, 0, 7, "14,5"}, {1, 2, 0, 7, "3,625"}, {1, 1, 0.25, 7, "7"}};
  for (const Fall& f : faelle) {
    int32_t start = 10, ende = 13;
    std::string pfad;
    ASSERT_EQ(
        RB6_PosBereichInGrid(4711, start, ende, grid_, 1, pfad, f.faktor, f.divisor, f.offset), 0);
    ASSERT_EQ(grid_.Cols(), f.spalten);
    if (f.spalten == 7) {
      EXPECT_EQ(grid_.TextMatrix(0, 6), "Verbrauch");
      EXPECT_EQ(grid_.TextMatrix(3, 6), f.verbrauch);
      // Record 10 has no difference, so its consumption cell stays empty too.
      EXPECT_EQ(grid_.TextMatrix(1, 6), "");
    }
  }
}

TEST_F(Rb6ValueGridTest, RecordAfterAZeroTmHasNoDifferences) {
  std::string bytes = testing::FixtureBytes("rb6_zuwachs.orvo");
  // With record 11 at Tm 0, row 2 gets no differences for its own Tm and row 3 for its
  // predecessor's. Row 4 has valid neighbours again.
  testing::SatzSetzen(bytes, 11, {0, 0.0});
  dir_.WriteFile("DB001/Z1/004711001.orvo", bytes);
  int32_t start = 10, ende = 13;
  std::string pfad;
  ASSERT_EQ(RB6_PosBereichInGrid(4711, start, ende, grid_, 1, pfad, 1, 1, 0), 0);
  EXPECT_EQ(grid_.TextMatrix(2, 4), "");
  EXPECT_EQ(grid_.TextMatrix(3, 4), "");
  EXPECT_EQ(grid_.TextMatrix(4, 4), "900");
}

TEST_F(Rb6ValueGridTest, RangeBoundsShapeTheGrid) {
  std::string pfad;
  // Start and end in the same record: row 0 and three empty rows.
  grid_.SetRows(9);
  int32_t start = 12, ende = 12;
  EXPECT_EQ(RB6_PosBereichInGrid(4711, start, ende, grid_, 1, pfad, 1, 1, 0), 0);
  EXPECT_EQ(grid_.Rows(), 4);
  EXPECT_EQ(grid_.TextMatrix(1, 0), "");

  // A start of 0 lists from record 1; the grid keeps one row more than it lists.
  start = 0;
  ende = 12;
  EXPECT_EQ(RB6_PosBereichInGrid(4711, start, ende, grid_, 1, pfad, 1, 1, 0), 0);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(grid_.Rows(), 14);
  EXPECT_EQ(grid_.TextMatrix(1, 0), "1");
  EXPECT_EQ(grid_.TextMatrix(12, 0), "12");
  EXPECT_EQ(grid_.TextMatrix(13, 0), "");
}

TEST_F(Rb6ValueGridTest, MissingFileListsNothingAndNamesTheFault) {
  int32_t start = 10, ende = 13;
  std::string pfad;
  LetzterFehler = "";
  // Tariff 2 names a file that does not exist. The call gives 0 with a text in LetzterFehler and
  // creates no file.
  EXPECT_EQ(RB6_PosBereichInGrid(4711, start, ende, grid_, 2, pfad, 1, 1, 0), 0);
  EXPECT_NE(LetzterFehler, "");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "DB001/Z1/004711002.orvo"));
}

TEST_F(Rb6ValueGridTest, TimesOrDatesSelectTheRecords) {
  namespace vb = platform::vb;
  struct Fall {
    vb::Variant von, bis;
    int32_t code;
    std::string fehler;
    int32_t zeilen;
  };
  int32_t t900 = T0 + 900;
  // T0 + 900 is record 11 and T0 + 1800 is record 12, so the grid holds row 0 and two listed rows.
  // The second case gives the same times as a date value and a date text.
  const Fall faelle[] = {
      {vb::Variant(T0 + 900), vb::Variant(T0 + 1800), 0, "", 3},
      {vb::Variant(TmToDateTage(t900)), vb::Variant("01.01.2024 00:30:00"), 0, "", 3},
      {vb::Variant("kein Datum"), vb::Variant(T0), -1, "Kein gültiges VonDatum übergeben", 0},
      {vb::Variant(T0), vb::Variant("morgen"), -2, "Kein gültiges BisDatum übergeben", 0},
  };
  for (const Fall& f : faelle) {
    LetzterFehler = "";
    EXPECT_EQ(RB6_WerteLesenInGrid(vb::Variant(), f.von, f.bis, grid_), f.code);
    EXPECT_EQ(LetzterFehler, f.fehler);
    if (f.code == 0) {
      EXPECT_EQ(grid_.Rows(), f.zeilen);
      EXPECT_EQ(grid_.TextMatrix(1, 0), "11");
      EXPECT_EQ(grid_.TextMatrix(2, 0), "12");
    }
  }
  // The lookup for the von time fails for a file that does not exist, which gives -3.
  AktZaehler.DatenDatei = DBPath + "Z1\\004711009.orvo";
  EXPECT_EQ(RB6_WerteLesenInGrid(vb::Variant(), vb::Variant(T0), vb::Variant(T0 + 900), grid_), -3);
  EXPECT_EQ(LetzterFehler, "VonPos nicht gefunden");
}

}  // namespace
}  // namespace orvo
