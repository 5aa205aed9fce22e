// The counter files written here, read back by the independent Python reader of
// testing/counter_files.py and by Python's csv module.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/counterfiles/p15_rebuild.h"
#include "orvomaster/counterfiles/p15_writer.h"
#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_writer.h"
#include "orvomaster/counterfiles/testing/command_output.h"
#include "orvomaster/counterfiles/testing/rb6_grid.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/path_map.h"
#include "platform/fs/testing/temp_folder.h"

namespace orvo {
namespace {

constexpr int32_t T0 = 1704067200;  // 01.01.2024 00:00

using testing::Ausgabe;

// Each test writes counter files with the C++ writers into a fresh temporary folder and compares
// them with what a separate python3 process reads back; the shared foundation state is reset on
// both sides so DBPath and MandantNr never carry over between tests.
class PythonOracleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Runs python3 once and expects exactly "1\n"; any other output skips the test instead of
    // failing it.
    if (Ausgabe("python3 -c 'print(1)' 2>/dev/null") != "1\n") GTEST_SKIP() << "no python3";
    ResetFoundationState();
    MandantNr = "001";
    // The trailing "/" lets the writers append file names to DBPath directly.
    DBPath = dir_.path() + "/";
  }
  void TearDown() override { ResetFoundationState(); }

  platform::fs::TempFolder dir_;
};

TEST_F(PythonOracleTest, TheWrittenSeriesDecodesAsWritten) {
  platform::ui::FlexGridModel raster;
  testing::RasterFuellen(
      raster,
      {{"01.01.2024 00:15", "100,5"}, {"01.01.2024 00:45", "200"}, {"01.01.2024 01:00", "210"}});
  std::string pfad;
  double faktor = 1;
  ASSERT_EQ(
      RB6_WerteSchreiben(DBPath, 4711, raster, 1, nullptr, true, pfad, 1, 1, faktor, false, true),
      0);
  // The written path is resolved before it goes to the script, and grep -v header leaves only the
  // "Tm value" lines of the dump.
  const std::string dump = Ausgabe("python3 " ORVO_COUNTERFILES_SCRIPT " dump '" +
                                   platform::fs::ResolvePath(pfad) + "' | grep -v header");
  // "100,5" with a decimal comma comes back as 100.5; the raster had no reading at 00:30, yet the
  // file holds 150.25 there, the mean of its neighbours 100.5 and 200.
  EXPECT_EQ(dump, std::to_string(T0 + 900) + " 100.5\n" + std::to_string(T0 + 1800) + " 150.25\n" +
                      std::to_string(T0 + 2700) + " 200.0\n" + std::to_string(T0 + 3600) +
                      " 210.0\n");
}

TEST_F(PythonOracleTest, TheTextExportReadsAsCsv) {
  const std::string pfad = dir_ / "00004711.15p";
  RB_15pDateiAnlegenMitPfad(pfad, T0, 1, 0);
  ASSERT_EQ(RB_15pWerteSchreiben(
                pfad, {{T0 + 900, 900, 250}, {T0 + 1800, 900, 300}, {T0 + 2700, 900, 7}}, false),
            0);
  std::string text;
  int32_t von = 0, bis = 0;
  RB_15pDateiAlsTextExportieren(pfad, text, von, bis);
  // Python's csv reader opens the export as cp1252 with ';' as delimiter and prints each row as a
  // list.
  const std::string zeilen = Ausgabe(
      "python3 -c \"import csv,sys; [print(r) for r in csv.reader(open(sys.argv[1], "
      "encoding='cp1252', newline=''), delimiter=';')]\" '" +
      text + "'");
  // Only two of the three written samples appear in the export, after a first row of 01.01.1970
  // and zeros.
  EXPECT_EQ(zeilen,
            "['1', '01.01.1970', '0', '0', '']\n"
            "['2', '01.01.2024 00:15:00', '250', '900', '']\n"
            "['3', '01.01.2024 00:30:00', '300', '900', '']\n");
}

}  // namespace
}  // namespace orvo
