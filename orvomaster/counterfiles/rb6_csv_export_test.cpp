/*
 * Tests the CSV export against the fixture rb6_zuwachs.orvo placed in Z1, comparing exact bytes.
 * The expected texts use "," as the decimal separator that Zahl produces here, CR LF line ends and
 * dates made from Tm as seconds since 01.01.1970.
 */
#include "orvomaster/counterfiles/rb6_csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "orvomaster/counterfiles/testing/rb6_testing.h"
#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The fixture holds the readings 0, 5, 12.25 and 13.25 at 01.01.2024 00:00 .. 00:45 in
// records 10 to 13.
constexpr const char* kGanz =
    "Tm;DT;ZStand;TmDiff;Z-Diff\r\n"
    "1704067200;01.01.2024 00:00:00;0;1704067200;0;\r\n"
    "1704068100;01.01.2024 00:15:00;5;900;5;\r\n"
    "1704069000;01.01.2024 00:30:00;12,25;900;7,25;\r\n"
    "1704069900;01.01.2024 00:45:00;13,25;900;1;\r\n";

class Rb6CsvExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    MandantNr = "001";
    dir_.WriteFile("Z1/004711001.orvo", testing::FixtureBytes("rb6_zuwachs.orvo"));
    // A stored path with mixed separators; ResolvePath maps it into the temporary folder.
    datei_ = dir_.path() + "/Z1\\004711001.orvo";
  }
  void TearDown() override { ResetFoundationState(); }

  vb::Variant Exportieren(std::string csv = "") {
    int32_t von = 0, bis = 0;
    return RB6_DateiAlsCSVExportieren(datei_, csv, von, bis, 900, true);
  }

  platform::fs::TempFolder dir_;
  std::string datei_;
};

TEST_F(Rb6CsvExportTest, WholeFileBesideItselfWithDifferences) {
  dir_.WriteFile("Z1/004711001.csv", "alt\r\n");
  std::string csv;
  int32_t von = 0, bis = 0;
  const vb::Variant ergebnis = RB6_DateiAlsCSVExportieren(datei_, csv, von, bis, 900, true);
  // Four records give 1 + 4.
  EXPECT_EQ(vb::CLng(ergebnis), 5);
  // Only the ending changes; the rest of the path keeps its letter case.
  EXPECT_EQ(csv, dir_.path() + "/Z1\\004711001.csv");
  EXPECT_EQ(testing::DateiBytes(dir_ / "Z1/004711001.csv"), kGanz);
  EXPECT_EQ(von, 1704067200);
  EXPECT_EQ(bis, 1704069900);
}

TEST_F(Rb6CsvExportTest, WithoutDifferencesLinesEndAfterTheReading) {
  int32_t von = 0, bis = 0;
  const std::string csv = dir_ / "ohne.csv";
  EXPECT_EQ(vb::CLng(RB6_CSVSchreiben(datei_, csv, von, bis, 900, false)), 5);
  EXPECT_EQ(testing::DateiBytes(csv),
            "Tm;DT;ZStand;TmDiff;Z-Diff\r\n"
            "1704067200;01.01.2024 00:00:00;0\r\n"
            "1704068100;01.01.2024 00:15:00;5\r\n"
            "1704069000;01.01.2024 00:30:00;12,25\r\n"
            "1704069900;01.01.2024 00:45:00;13,25\r\n");
}

TEST_F(Rb6CsvExportTest, ShortFilesAndFaultyFiles) {
  struct Fall {
    int64_t letzte;  // last position named in record 2
    int32_t ergebnis;
    bool csv;
  };
  // Two data records: two lines; one data record: -5 and no CSV, the old one deleted.
  for (const Fall& f : {Fall{11, 3, true}, Fall{10, -5, false}}) {
    std::string bytes = testing::FixtureBytes("rb6_zuwachs.orvo");
    // Moves the end to record f.letzte with that record's Tm: end 11 gives two lines and the
    // result 3; end 10 gives -5, with the old CSV already deleted.
    testing::SatzSetzen(bytes, 2, {testing::SatzAus(bytes, f.letzte).Tm, double(f.letzte)});
    dir_.WriteFile("Z1/004711001.orvo", bytes);
    dir_.WriteFile("Z1/004711001.csv", "alt\r\n");
    EXPECT_EQ(vb::CLng(Exportieren()), f.ergebnis) << f.letzte;
    EXPECT_EQ(std::filesystem::exists(dir_ / "Z1/004711001.csv"), f.csv) << f.letzte;
  }
  EXPECT_EQ(testing::DateiBytes(dir_ / "Z1/004711001.csv").size(), 0u);

  // An empty counter file is deleted; a missing one is not created.
  dir_.WriteFile("Z1/004711001.orvo", "");
  EXPECT_EQ(vb::CLng(Exportieren()), -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Z1/004711001.orvo"));
  EXPECT_EQ(vb::CLng(Exportieren()), -1);
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Z1/004711001.orvo"));
}

TEST_F(Rb6CsvExportTest, MandantDecidesWhetherAnythingIsWritten) {
  // The old CSV is deleted before the Mandant is checked, so it is gone even though nothing is
  // written.
  MandantNr = "1450";
  dir_.WriteFile("Z1/004711001.csv", "alt\r\n");
  EXPECT_TRUE(Exportieren().IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(dir_ / "Z1/004711001.csv"));

  // An empty Mandant text is Mandant 0 and exports.
  MandantNr = "";
  EXPECT_EQ(vb::CLng(Exportieren()), 5);
  EXPECT_EQ(testing::DateiBytes(dir_ / "Z1/004711001.csv"), kGanz);
}

TEST_F(Rb6CsvExportTest, GivenTimesAreFoundWithinHalfAnInterval) {
  // Records 10 .. 40 with Tm 1000 x (n - 9) and reading n.
  std::string bytes = testing::FixtureBytes("rb6_neu_1block.orvo");
  for (int64_t n = 10; n <= 40; ++n) {
    testing::SatzSetzen(bytes, n, {static_cast<int32_t>((n - 9) * 1000), double(n)});
  }
  testing::SatzSetzen(bytes, 2, {31000, 40.0});
  dir_.WriteFile("Z1/004711001.orvo", bytes);
  std::string csv;
  // From 5000 (record 14; the line before it starts) to 16000 (record 25).
  int32_t von = 5000, bis = 16000;
  // von 5000 finds record 14, which is stepped back to record 13, and bis 16000 finds record 25.
  // That makes 13 lines, returned as 14.
  EXPECT_EQ(vb::CLng(RB6_DateiAlsCSVExportieren(datei_, csv, von, bis, 900, true)), 14);
  const std::string text = testing::DateiBytes(dir_ / "Z1/004711001.csv");
  // Offset 28 skips the header line: 26 characters plus CR LF. The first line's Z-Diff is 13
  // because the reading before it is taken as 0.
  EXPECT_EQ(text.substr(28, 38), "4000;01.01.1970 01:06:40;13;1000;13;\r\n");
  const std::string ende = "16000;01.01.1970 04:26:40;25;1000;1;\r\n";
  EXPECT_EQ(text.substr(text.size() - ende.size()), ende);
}

}  // namespace
}  // namespace orvo
