#include "orvomaster/exports/lpex_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "orvomaster/exports/testing/file_size_limit.h"
#include "orvomaster/exports/testing/lpex_basis.h"
#include "orvomaster/foundation/state.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// The values part of the expected line from a list of value texts.
std::string Pairs(std::initializer_list<const char*> values) {
  std::string out;
  for (const char* v : values) out += std::string(out.empty() ? "" : ";") + v + ";W";
  return out;
}

const std::string kKopf =
    "Datum;Zeit;Kundennummer;Kundenname;eindeutigeKDNr;GEId;GEKANr;KALINr;Linie;"
    "eindeutigeLINr;ZPB;Kennzahl;Einheit;Wandlerfaktor;MPDauer;Werte";

// Two collectors: A001 (listed first) has data but its meter has no LPEXV3 row; B002 has two
// meters, one of them starting at 09:00 with a Null value in the middle of the day.
class LpexFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    basis_.RawTable("A001");
    basis_.RawTable("B002");
    basis_.Meter(100, "A001", 1, "1");
    basis_.Meter(200, "B002", 1, "2.5");
    basis_.Meter(300, "B002", 2, "1");
    basis_.Meter(400, "B002", 2, "1", /*stufe=*/0);  // not exported
    basis_.Lpex(200, "x", "M\xC3\xBCller GmbH");
    basis_.Lpex(300, "y", "Gas AG");
    basis_.Lpex(400, "z", "Nie");
    basis_.RawRow("A001", TmOf(2026, 12, 8, 8), "5");
    // Gas day 08.12.2026: 07:00 to 09.12. 06:00, both included.
    basis_.RawRow("B002", TmOf(2026, 12, 8, 6), "1", "1");  // before the window
    basis_.RawRow("B002", TmOf(2026, 12, 8, 7), "1", "NULL");
    basis_.RawRow("B002", TmOf(2026, 12, 8, 9), "2", "0.1", /*dateiNr=*/3);
    basis_.RawRow("B002", TmOf(2026, 12, 8, 10), "NULL", "3");
    basis_.RawRow("B002", TmOf(2026, 12, 9, 6), "1000000", "4");
    basis_.RawRow("B002", TmOf(2026, 12, 9, 7), "9", "9");  // after the window
  }
  std::string File(const std::string& name) const { return basis_.ReadFile("Daten/LPEX/" + name); }

  LpexBasis basis_;
};

// The whole file of a gas day: title, column line, one line per meter with its LPEXV3 texts
// (Windows-1252) and its values times the factor in German form, CR LF throughout; a meter
// without LPEXV3 row, one below level 1 and rows outside the window are left out.
TEST_F(LpexFileTest, GasDayFileLayout) {
  std::string tag = "08.12.2026 07:00:00";
  std::string name = "unverändert";
  EXPECT_EQ(vb::CLng(LPEX_CreateDatei(tag, name, true)), 2);
  EXPECT_EQ(tag, "08.12.2026 07:00:00");
  EXPECT_EQ(name, ".\\Daten\\LPEX\\LPEXV3_Zuman26120807.txt");
  const std::string expected =
      "LPEX V3.0\r\n" + kKopf + "\r\n" +
      "08.12.26;07:00:00;x1;M\xFCller GmbH;x3;x4;x5;x6;x7;x8;x9;x10;x11;x12;x13;" +
      Pairs({"2,5", "5", "", "2500000"}) + "\r\n" +
      "08.12.26;07:00:00;y1;Gas AG;y3;y4;y5;y6;y7;y8;y9;y10;y11;y12;y13;" +
      Pairs({"", "0,1", "3", "4"}) + "\r\n";
  EXPECT_EQ(File("LPEXV3_Zuman26120807.txt"), expected);
}

// The gas-day and calendar-day windows and the file names of the hours, as a table: 00:15
// moves the day back and names hour 00; a day without time counts as 00:00; the calendar day
// takes 01:00 to 24:00 of the day itself.
TEST_F(LpexFileTest, WindowsAndNames) {
  basis_.RawRow("B002", TmOf(2026, 12, 9, 0), "7", "7");  // in both windows of the 8th
  struct Case {
    const char* tag;
    bool gas;
    const char* tagDanach;
    const char* datei;
  };
  const Case cases[] = {
      {"09.12.2026 00:15:00", true, "08.12.2026 00:15:00", "LPEXV3_Zuman26120800.txt"},
      {"09.12.2026", true, "08.12.2026", "LPEXV3_Zuman26120800.txt"},
      {"08.12.2026 12:00:00", false, "08.12.2026 12:00:00", "LPEXV3_Zuman26120812.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    std::string tag = c.tag;
    std::string name;
    EXPECT_EQ(vb::CLng(LPEX_CreateDatei(tag, name, c.gas)), 2);
    EXPECT_EQ(tag, c.tagDanach);
    EXPECT_EQ(name, std::string(".\\Daten\\LPEX\\") + c.datei);
    const std::string datei = File(c.datei);
    if (c.gas) {
      EXPECT_NE(datei.find(Pairs({"2,5", "5", "", "17,5", "2500000"})), std::string::npos);
    } else {
      // 01:00 to 24:00 of the 8th: 06:00 (the row before the gas day), 07:00, 09:00, 10:00
      // and the 00:00 of the 9th.
      EXPECT_NE(datei.find("08.12.26;06:00:00;x1"), std::string::npos);
      EXPECT_NE(datei.find(Pairs({"2,5", "2,5", "5", "", "17,5"}) + "\r\n"), std::string::npos);
    }
  }
}

// No meter with data in the window: result 0, no file, the path argument and an earlier file
// of the same name untouched. A day that is no date gives -1.
TEST_F(LpexFileTest, NoLineLeavesEverythingAlone) {
  basis_.WriteFile("Daten/LPEX/LPEXV3_Zuman26110107.txt", "alt");
  std::string tag = "01.11.2026 07:00:00";
  std::string name = "vorher";
  EXPECT_EQ(vb::CLng(LPEX_CreateDatei(tag, name, true)), 0);
  EXPECT_EQ(name, "vorher");
  EXPECT_EQ(File("LPEXV3_Zuman26110107.txt"), "alt");

  std::string keinDatum = "kein Datum";
  EXPECT_EQ(vb::CLng(LPEX_CreateDatei(keinDatum, name, true)), -1);
}

// A file that cannot be written ends the export with -1 and leaves the old file as it was,
// so nothing half-written is mailed; running again for the same hour replaces the file.
TEST_F(LpexFileTest, UnwritableFileFailsAndRerunReplaces) {
  std::string tag = "08.12.2026 07:00:00";
  std::string name;
  ASSERT_EQ(vb::CLng(LPEX_CreateDatei(tag, name, true)), 2);
  const std::string pfad = basis_ / "Daten/LPEX/LPEXV3_Zuman26120807.txt";
  basis_.RawRow("B002", TmOf(2026, 12, 8, 11), "3", "3");
  ASSERT_EQ(chmod(pfad.c_str(), 0444), 0);
  const std::string vorher = File("LPEXV3_Zuman26120807.txt");
  EXPECT_EQ(vb::CLng(LPEX_CreateDatei(tag, name, true)), -1);
  EXPECT_EQ(File("LPEXV3_Zuman26120807.txt"), vorher);
  EXPECT_NE(LetzterFehler.find("LPEXV3_Zuman26120807.txt"), std::string::npos);

  ASSERT_EQ(chmod(pfad.c_str(), 0644), 0);
  EXPECT_EQ(vb::CLng(LPEX_CreateDatei(tag, name, true)), 2);
  EXPECT_NE(File("LPEXV3_Zuman26120807.txt").find(Pairs({"", "0,1", "3", "3", "4"})),
            std::string::npos);
}

// A write that fails in the middle of the file (here at the process's file-size limit) ends
// the export with -1 and leaves the complete old file, and no temporary file, behind.
TEST_F(LpexFileTest, WriteFailingMidwayKeepsTheOldFile) {
  std::string tag = "08.12.2026 07:00:00";
  std::string name;
  ASSERT_EQ(vb::CLng(LPEX_CreateDatei(tag, name, true)), 2);
  const std::string vorher = File("LPEXV3_Zuman26120807.txt");
  ASSERT_GT(vorher.size(), 250u);
  basis_.RawRow("B002", TmOf(2026, 12, 8, 11), "3", "3");

  int32_t ergebnis = 0;
  {
    testing::FileSizeLimit grenze(220);  // past the column line, inside the first row
    ergebnis = vb::CLng(LPEX_CreateDatei(tag, name, true));
  }
  EXPECT_EQ(ergebnis, -1);
  EXPECT_EQ(File("LPEXV3_Zuman26120807.txt"), vorher);
  std::vector<std::string> dateien;
  for (const auto& e : std::filesystem::directory_iterator(basis_ / "Daten/LPEX"))
    dateien.push_back(e.path().filename().string());
  EXPECT_EQ(dateien, std::vector<std::string>{"LPEXV3_Zuman26120807.txt"});
}

}  // namespace
}  // namespace orvo
