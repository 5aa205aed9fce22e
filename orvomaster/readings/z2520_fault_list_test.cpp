/*
 * Tests the input-number parsing and the descending-values check against a SQLite rohdaten holding
 * the station tables. The fixture seeds Z2520 with three rows of different marks, so every test
 * can see whether the reset ran. The check lines are read back out of the daily log.
 */
#include "orvomaster/readings/z2520_fault_list.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/testing/station_tables.h"

namespace orvo {
namespace {

using testing::StationRow;

TEST(StationInputNumberTest, AcceptsWholeNumbersFromOneTo159) {
  struct Case {
    const char* text;
    int32_t expected;  // 0: refused
  };
  // "007" is accepted as 7 because leading zeros are digits; "99999999999" is refused by its
  // length before any conversion.
  for (const Case& c : std::vector<Case>{{"1", 1},
                                         {" 12 ", 12},
                                         {"159", 159},
                                         {"007", 7},
                                         {"0", 0},
                                         {"160", 0},
                                         {"-3", 0},
                                         {"12,0", 0},
                                         {"1.5", 0},
                                         {"1e2", 0},
                                         {"12a", 0},
                                         {"", 0},
                                         {"  ", 0},
                                         {"99999999999", 0}}) {
    int32_t input = -1;
    const bool accepted = StationInputNumber(c.text, input);
    EXPECT_EQ(accepted, c.expected != 0) << c.text;
    if (accepted) {
      EXPECT_EQ(input, c.expected) << c.text;
    }
  }
}

class Z2520FaultListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Z2520 holds rows of every mark; the list always sets them all to -1 first.
    rohdaten.Execute(
        "INSERT INTO Z2520 (TM, DateiNr, Fehler, Databox_ID) VALUES (10, 0, NULL, 0), "
        "(20, 0, 0, 0), (30, 1, 99, 0)");
  }

  static std::vector<std::string> Marks() {
    // RawRows renders a Null mark as "NULL", as the refusal test expects.
    return RawRows(rohdaten, "SELECT Fehler FROM Z2520 ORDER BY TM");
  }

  // The check lines of the daily log, without their time stamps.
  std::vector<std::string> CheckLines() const {
    std::vector<std::string> lines;
    std::istringstream log(basis_.LogText());
    for (std::string line; std::getline(log, line);) {
      const size_t at = line.find("Zeile = ");
      if (at == std::string::npos) continue;
      // Lines may end in a carriage return; it is dropped so they compare equal to the expected
      // text.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line.substr(at));
    }
    return lines;
  }

  testing::StationBasis basis_;
};

// The rows of Z2519 from the newest: 13, 0 (taken as 13), 11, 12 (fell: lowered to 11), 10.
TEST_F(Z2520FaultListTest, LogsEachRowAgainstTheNextOlderOne) {
  // Rows go in out of Tm order with Nr 1 to 5 by insertion, so sorting by Tm descending yields Nr
  // 4, 5, 2, 3, 1.
  StationRow("Z2519", 1000, {{"E005", "10"}});
  StationRow("Z2519", 3000, {{"E005", "11"}});
  StationRow("Z2519", 2000, {{"E005", "12"}});
  StationRow("Z2519", 5000, {{"E005", "13"}});
  StationRow("Z2519", 4000, {{"E005", "0"}});

  // Walk: 13 against 0, which becomes 13; 13 against 11; 11 against 12 falls and lowers 12 to 11;
  // 11 against 10. One fall gives result 1.
  EXPECT_EQ(Z2520_FehlerlisteLaden(rohdaten, "Z2519", "5"), 1);

  EXPECT_EQ(CheckLines(), (std::vector<std::string>{
                              "Zeile = 0 Nr = 4 Tm = 5000 SatzNr = 1 Value = 13,000 Fehler = 0 "
                              "Old Value = ,000New Value = ,000",
                              "Zeile = 1 Nr = 5 Tm = 4000 SatzNr = 1 Value = 13,000 Fehler = 0 "
                              "Old Value = ,000New Value = ,000",
                              "Zeile = 2 Nr = 2 Tm = 3000 SatzNr = 1 Value = 11,000 Fehler = 1 "
                              "Old Value = 11,000New Value = 12,000",
                              "Zeile = 3 Nr = 3 Tm = 2000 SatzNr = 1 Value = 11,000 Fehler = 0 "
                              "Old Value = ,000New Value = ,000",
                          }));
  // All three Z2520 rows are -1 although Z2519 was checked, and Z2519 itself keeps its values.
  EXPECT_EQ(Marks(), (std::vector<std::string>{"-1", "-1", "-1"}));
  EXPECT_EQ(RawRows(rohdaten, "SELECT E005 FROM Z2519 ORDER BY TM"),
            (std::vector<std::string>{"10", "12", "11", "0", "13"}));
}

TEST_F(Z2520FaultListTest, OneRowLogsNothingAndNoRowIsReported) {
  // With no rows the result is -3, yet the reset of Z2520 has already run.
  EXPECT_EQ(Z2520_FehlerlisteLaden(rohdaten, "Z2519", "5"), -3);
  EXPECT_EQ(LetzterFehler, "Keine daten zum Prüfen");
  EXPECT_EQ(Marks(), (std::vector<std::string>{"-1", "-1", "-1"}));

  StationRow("Z2519", 1000, {{"E005", "10"}});
  // A single row is the older side of no pair, so nothing is logged and the count is 0.
  EXPECT_EQ(Z2520_FehlerlisteLaden(rohdaten, "Z2519", "5"), 0);
  EXPECT_TRUE(CheckLines().empty());
}

TEST_F(Z2520FaultListTest, RefusedInputChangesNothing) {
  struct Case {
    const char* table;
    const char* input;
    const char* error;
  };
  for (const Case& c : std::vector<Case>{
           {"Z2519", "160", "Ungültige Eingangsnummer: \"160\" (1 bis 159)"},
           {"Z2519", "5; DELETE", "Ungültige Eingangsnummer: \"5; DELETE\" (1 bis 159)"},
           {"Z2519] ; DROP TABLE [Z2520", "5",
            "Ungültiger Tabellenname: Z2519] ; DROP TABLE [Z2520"},
           {"", "5", "Ungültiger Tabellenname: "}}) {
    // Each refusal comes before the reset, so Z2520 keeps its seeded marks; the bracketed table
    // name and the empty one fail IsRawTableName.
    EXPECT_EQ(Z2520_FehlerlisteLaden(rohdaten, c.table, c.input), -1) << c.input;
    EXPECT_EQ(LetzterFehler, c.error);
    EXPECT_EQ(Marks(), (std::vector<std::string>{"NULL", "0", "99"}));
  }
}

TEST_F(Z2520FaultListTest, AMissingValueColumnEndsTheCheckAfterTheReset) {
  StationRow("Z2519", 1000, {{"E005", "10"}});
  // Input 159 names a column beyond Z2519's 46 value columns, so opening the query fails after
  // Z2520 was already reset.
  EXPECT_EQ(Z2520_FehlerlisteLaden(rohdaten, "Z2519", "159"), -1);
  EXPECT_FALSE(LetzterFehler.empty());
  EXPECT_TRUE(CheckLines().empty());
}

}  // namespace
}  // namespace orvo
