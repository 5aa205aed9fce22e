#include "orvomaster/acquisition/export_in_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/collector_basis.h"
#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/text/text_file.h"

namespace orvo {
namespace {

namespace fs = std::filesystem;

// The collector S1234 with one meter (factor 2, one pulse per unit) whose memory file 1 holds
// readings every quarter hour on 01.03.2024 (Tm 1709251200 is 00:00), and whose memory file 0
// holds a row inside the same window that the export of file 1 must not show. Its folder
// exists under DatenPath, as the readouts make it.
class ExportInGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatenPath = ".\\Daten\\";
    fs::create_directories(b_ / "Daten/S1234");
    testing::CreateRawTable("S1234", 1, false);
    Row(1709251200 + 900, 1, 100);
    Row(1709251200 + 1800, 1, 110);
    Row(1709251200 + 2700, 1, 130);
    Row(1709251200 + 1800, 0, 9999);
    Row(1709251200 + 86400 + 900, 1, 500);  // after the window
    record_.iername = "S1234";
    record_.AnzEing = 1;
    record_.Eing[1].Zname = "Strom";
    record_.Eing[1].Faktor = 2;
    record_.Eing[1].impulse = 1;
  }

  static void Row(int32_t tm, int32_t datei, int32_t value) {
    rohdaten.Execute("INSERT INTO S1234 (TM, DateiNr, SatzNr, E001, Databox_ID) VALUES (" +
                     std::to_string(tm) + ", " + std::to_string(datei) + ", 1, " +
                     std::to_string(value) + ", 0)");
  }

  // Every file below the start folder, as paths relative to it.
  std::vector<std::string> Files() const {
    std::vector<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(b_.path())) {
      if (entry.is_regular_file() && entry.path().extension() == ".csv") {
        files.push_back(fs::relative(entry.path(), b_.path()).generic_string());
      }
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  std::vector<std::string> Lines(const std::string& file) const {
    return platform::text::ReadTextLines(b_ / file).value_or(std::vector<std::string>{});
  }

  CollectorBasis b_;
  TolvTyp record_;
};

// The four files of the window, each named by its kind and the window, each holding that kind
// of the selected memory file's rows.
TEST_F(ExportInGridTest, WritesOneFilePerValueKind) {
  ExportInGrid(rohdaten, record_, 1, "01.03.2024 00:00", "02.03.2024 00:00");
  const std::string base = "Daten/S1234/S1234";
  const std::string stamp = "20240301_0000_20240302_0000.csv";
  struct Case {
    std::string suffix;
    std::string second_row;
  };
  const std::vector<Case> cases = {
      {"_Imp_", "10"}, {"_kW_", "80,00"}, {"_kWh_", "20,00"}, {"_ZStand_", "110"}};
  std::vector<std::string> expected;
  for (const Case& c : cases) expected.push_back(base + c.suffix + stamp);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Files(), expected);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suffix);
    const std::vector<std::string> lines = Lines(base + c.suffix + stamp);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "01.03.2024 00:15:00;Tm;Strom");
    EXPECT_EQ(lines[1], "01.03.2024 00:30:00;1709253000;" + c.second_row);
  }
}

// A field without a date stops the export before anything is written or logged.
TEST_F(ExportInGridTest, StopsSilentlyWithoutTwoDates) {
  const std::string log = b_.LogText();
  struct Case {
    const char* von;
    const char* bis;
  };
  for (const Case& c : {Case{"01.03.2024 00:00", ""}, Case{"", "02.03.2024 00:00"},
                        Case{"31.02.2024", "02.03.2024 00:00"}, Case{"gestern", "heute"}}) {
    SCOPED_TRACE(std::string(c.von) + " / " + c.bis);
    ExportInGrid(rohdaten, record_, 1, c.von, c.bis);
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
  EXPECT_EQ(b_.LogText(), log);
}

// A collector name that would lead out of its folder writes nothing and is logged.
TEST_F(ExportInGridTest, RefusesANameThatLeavesItsFolder) {
  for (const std::string name : {"../S1234", "S1/2", "..", "S1\\..\\..\\x"}) {
    SCOPED_TRACE(name);
    record_.iername = name;
    ExportInGrid(rohdaten, record_, 1, "01.03.2024 00:00", "02.03.2024 00:00");
    EXPECT_EQ(Files(), std::vector<std::string>{});
    EXPECT_NE(b_.LogText().find("Ungültiger Name für eine Datei : " + name + " in ExportInGrid"),
              std::string::npos)
        << b_.LogText();
  }
}

}  // namespace
}  // namespace orvo
