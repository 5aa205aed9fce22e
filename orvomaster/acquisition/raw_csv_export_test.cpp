#include "orvomaster/acquisition/raw_csv_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/text/text_file.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// The collector "S1111" (its name holds digits a statement must not confuse with a bound):
// three inputs, the first a meter of 10 pulses per unit, the second one of factor 2, the third
// without meter.
class RawCsvExportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateRawTable("S1111", 3, false);
    record_.iername = "S1111";
    record_.AnzEing = 3;
    record_.Eing[1].Zname = "Strom";
    record_.Eing[1].Faktor = 1;
    record_.Eing[1].impulse = 10;
    record_.Eing[2].Zname = "Gas";
    record_.Eing[2].Faktor = 2;
    record_.Eing[2].impulse = 1;
    record_.Eing[3].Zname = "Frei";
  }

  static void Row(int32_t tm, const std::string& values, int32_t datei = 0) {
    rohdaten.Execute(
        "INSERT INTO S1111 (TM, DateiNr, SatzNr, E001, E002, E003, Databox_ID) "
        "VALUES (" +
        std::to_string(tm) + ", " + std::to_string(datei) + ", 1, " + values + ", 0)");
  }

  // Exports the window in `modus` to "<folder>/<name>"; the lines written, none when no file.
  std::vector<std::string> Export(const Variant& von, const Variant& bis, int32_t modus,
                                  int32_t expected = 0, std::string name = "out.csv") {
    std::string datei = b_ / name;
    EXPECT_EQ(ADO_RohdatenAlsCSVExportieren(rohdaten, record_, 0, von, bis, datei, modus), expected)
        << LetzterFehler;
    written_ = datei;
    return platform::text::ReadTextLines(datei).value_or(std::vector<std::string>{});
  }

  CollectorBasis b_;
  TolvTyp record_;
  std::string written_;
};

// The four modes over the rows of memory file 0 in the window (14:15 to 14:45 on 04.07.2024),
// each input with its own factors and the Tm column as stored; the date-time column comes
// from Tm, the newest row's time replaces "yyyymmdd" in the name, lines end in CR LF.
TEST_F(RawCsvExportTest, WritesEachModeWithTheInputsOwnFactors) {
  Row(1720102500, "100, 10, 1");
  Row(1720103000, "500, 50, 5", 1);
  Row(1720103400, "130, 12, 2");
  Row(1720104300, "145, 12.5, 4");
  Row(1720104400, "900, 90, 9");
  const std::string header = "04.07.2024 14:15:00;Tm;Strom;Gas;Frei";
  struct Case {
    int32_t modus;
    std::vector<std::string> lines;
  };
  for (const Case& c : {
           Case{3,
                {header, "04.07.2024 14:30:00;1720103400;130;12;2",
                 "04.07.2024 14:45:00;1720104300;145;12,5;4"}},
           Case{2,
                {header, "04.07.2024 14:30:00;1720103400;30;2;1",
                 "04.07.2024 14:45:00;1720104300;15;0,5;2"}},
           Case{1,
                {header, "04.07.2024 14:30:00;1720103400;3,00;4,00;",
                 "04.07.2024 14:45:00;1720104300;1,50;1,00;"}},
           Case{0,
                {header, "04.07.2024 14:30:00;1720103400;12,00;16,00;",
                 "04.07.2024 14:45:00;1720104300;6,00;4,00;"}},
       }) {
    SCOPED_TRACE(c.modus);
    // A start Tm holding "2222" and a date text as the end.
    EXPECT_EQ(
        Export(Variant(1720102222), Variant("04.07.2024 14:45"), c.modus, 0, "S1111_yyyymmdd.csv"),
        c.lines);
    EXPECT_EQ(std::filesystem::path(written_).filename(), "S1111_20240704_1445.csv");
  }
  std::ifstream in(written_, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(bytes.substr(0, header.size() + 2), header + "\r\n");
}

// One row gives the header alone; no row gives no file and -1; two rows at the same time give
// empty rate cells; a missing value where a difference is needed fails without a file.
TEST_F(RawCsvExportTest, EdgesOfTheWindowAndOfTheValues) {
  Row(1000, "100, 10, 1");
  EXPECT_EQ(Export(Variant(0), Variant(1000), 2),
            std::vector<std::string>{"01.01.1970 00:16:40;Tm;Strom;Gas;Frei"});
  EXPECT_EQ(Export(Variant(2000), Variant(3000), 2, -1, "none.csv"), std::vector<std::string>{});
  EXPECT_FALSE(std::filesystem::exists(written_));
  Row(1000, "110, 11, 1");
  EXPECT_EQ(Export(Variant(0), Variant(1000), 0).at(1), "01.01.1970 00:16:40;1000;;;");
  Row(2000, "Null, 11, 1");
  EXPECT_EQ(Export(Variant(0), Variant(2000), 2, -1, "null.csv"), std::vector<std::string>{});
  EXPECT_NE(LetzterFehler, "");
  EXPECT_EQ(Export(Variant(0), Variant(2000), 3, 0, "null.csv").at(2),
            "01.01.1970 00:33:20;2000;;11;1");
}

}  // namespace
}  // namespace orvo
