/*
 * Checks FirmenDatenLaden and ADO_FirmenDatenLaden against a Firmendaten table in a temporary
 * basis database. Each test starts from reset company globals and a freshly created table. Message
 * boxes are answered OK and their prompts collected in boxes_, and the daily log is read through
 * folder_. Opening adobasis switches FirmenDatenLaden from the DAO road to the ADO road.
 */
#include "orvomaster/masterdata/company_data.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/testing/dao_test_support.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/state.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// A basis database with a Firmendaten table, reached through daoBasis and, when a test opens
// it, through adobasis; the message boxes shown are collected.
class CompanyDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the table is created, so every test starts from the default globals.
    ResetMasterdataState();
    folder_.Execute(
        {"CREATE TABLE Firmendaten (Nr LONG, FirmenName TEXT(50), FirmenStraße TEXT(50), "
         "FirmaBuLaNr TEXT(10), SpeicherModell TEXT(10), GJahr LONG, FirmenOrt TEXT(50), "
         "FirmenPLZ TEXT(10), WerkName TEXT(50), Waehrung TEXT(10))"});
    // Answering vbOK at once keeps a currency warning from blocking the test while still recording
    // its text.
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      boxes_.push_back(prompt);
      return platform::ui::vbOK;
    });
  }
  void TearDown() override {
    // The answerer is removed so that later tests do not push into this fixture's vector.
    platform::ui::SetMsgBoxAnswerer(nullptr);
    ResetMasterdataState();
  }

  void AddRow(const std::string& values) {
    daoBasis.Execute("INSERT INTO Firmendaten VALUES (" + values + ")");
  }
  void OpenAdobasis() {
    // Once open, adobasis makes FirmenDatenLaden hand the load to ADO_FirmenDatenLaden.
    adobasis.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + folder_.BasisFile());
  }

  DaoBasisFolder folder_;
  std::vector<std::string> boxes_;
};

TEST_F(CompanyDataTest, LoadsTheRowThroughEitherRoad) {
  // Row 2 is inserted first, so the load has to search for Nr 1 rather than take the first row.
  AddRow("2, 'Andere', 'Weg 2', '3', '8', 2020, 'Bonn', '53111', 'Werk B', 'EUR'");
  AddRow(
      "1, 'Stadtwerke', 'Ringstr. 1', '9 Bayern', Null, 2024, 'Köln', '50667', 'Werk A', "
      "'EUR'");
  for (bool through_ado : {false, true}) {
    SCOPED_TRACE(through_ado ? "ADO" : "DAO");
    // The reset between the two roads keeps values loaded through DAO from hiding a failing ADO
    // load.
    ResetMasterdataState();
    // 77 is a marker: only the DAO road overwrites FirmenBuLaNr, here with 9 from '9 Bayern'.
    FirmenBuLaNr = 77;
    if (through_ado) OpenAdobasis();
    // With the euro sign as the local currency, the stored 'EUR' counts as the same currency, so
    // no box is expected.
    RechnerWaehrung = "€";
    FirmenDatenLaden(1);
    EXPECT_EQ(FirmenNr, 1);
    EXPECT_EQ(FirmenName, "Stadtwerke");
    EXPECT_EQ(FirmenStrasse, "Ringstr. 1");
    // The Null SpeicherModell of row 1 gives 1.
    EXPECT_EQ(FirmenSpMo, 1);
    EXPECT_EQ(FirmenGJahr, Variant(2024));
    EXPECT_EQ(FirmenOrt, "Köln");
    EXPECT_EQ(FirmenPLZ, "50667");
    EXPECT_EQ(FirmenWerkName, "Werk A");
    // The federal state comes through DAO only.
    EXPECT_EQ(FirmenBuLaNr, through_ado ? 77 : 9);
  }
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(folder_.LogText(), "");
}

TEST_F(CompanyDataTest, StorageModelRules) {
  struct Case {
    const char* stored;
    int32_t expected;
  };
  // Val skips the leading blank of ' 2,5' and stops at the comma, giving 2; '8 Bit' gives 8 and
  // 'abc' gives 0.
  const Case cases[] = {{"Null", 1},    {"'0'", 1},   {"'16'", 16},
                        {"'8 Bit'", 8}, {"'abc'", 0}, {"' 2,5'", 2}};
  for (bool through_ado : {false, true}) {
    // adobasis stays open for all remaining cases once the ADO pass begins.
    if (through_ado) OpenAdobasis();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(through_ado ? "ADO " : "DAO ") + c.stored);
      // The row is replaced through daoBasis, and both roads read the same table file.
      daoBasis.Execute("DELETE FROM Firmendaten");
      AddRow("1, 'F', 'S', '1', " + std::string(c.stored) + ", 2024, '', '', '', Null");
      // -5 is a marker that no case expects, so a load that changed nothing would fail the check.
      FirmenSpMo = -5;
      FirmenDatenLaden(1);
      EXPECT_EQ(FirmenSpMo, c.expected);
    }
  }
}

TEST_F(CompanyDataTest, EmptyPlaceAndPostcodeKeepTheirValues) {
  // An empty place and a Null postcode must both keep the values set before the load.
  AddRow("1, 'F', 'S', '1', '2', 2024, '', Null, Null, Null");
  FirmenOrt = "Alt-Ort";
  FirmenPLZ = "12345";
  FirmenWerkName = "alt";
  FirmenDatenLaden(1);
  EXPECT_EQ(FirmenOrt, "Alt-Ort");
  EXPECT_EQ(FirmenPLZ, "12345");
  EXPECT_EQ(FirmenWerkName, "");  // a Null plant name is the empty text
  OpenAdobasis();
  ADO_FirmenDatenLaden(1);
  // A second load shows that the kept values survive repeated loads.
  ADO_FirmenDatenLaden(1);
  EXPECT_EQ(FirmenOrt, "Alt-Ort");
  EXPECT_EQ(FirmenPLZ, "12345");
  EXPECT_EQ(folder_.LogText(), "");
}

TEST_F(CompanyDataTest, AMissingRowChangesNothing) {
  // Only Nr 2 exists, so the search for Nr 1 finds nothing on either road.
  AddRow("2, 'Andere', 'Weg 2', '3', '8', 2020, 'Bonn', '53111', 'Werk B', 'DM'");
  FirmenName = "vorher";
  FirmenSpMo = 4;
  LetzterFehler = "unverändert";
  FirmenDatenLaden(1);
  OpenAdobasis();
  ADO_FirmenDatenLaden(1);
  EXPECT_EQ(FirmenName, "vorher");
  EXPECT_EQ(FirmenSpMo, 4);
  // 0 is the value after the reset, so the number was never assigned.
  EXPECT_EQ(FirmenNr, 0);
  EXPECT_EQ(LetzterFehler, "unverändert");
  EXPECT_TRUE(boxes_.empty());
  EXPECT_EQ(folder_.LogText(), "");
}

TEST_F(CompanyDataTest, AdoStepsThatFailAreLoggedOneByOne) {
  // No SpeicherModell column and a Null name: two log lines, the rest is loaded.
  daoBasis.Execute("DROP TABLE Firmendaten");
  folder_.Execute(
      {"CREATE TABLE Firmendaten (Nr LONG, FirmenName TEXT(50), FirmenStraße "
       "TEXT(50), GJahr LONG, FirmenOrt TEXT(50), FirmenPLZ TEXT(10), WerkName "
       "TEXT(50))",
       "INSERT INTO Firmendaten VALUES (1, Null, 'Weg 1', 2023, 'Ulm', '89073', "
       "'W')"});
  OpenAdobasis();
  FirmenName = "vorher";
  FirmenSpMo = 16;
  ADO_FirmenDatenLaden(1);
  EXPECT_EQ(FirmenName, "vorher");
  // The unreadable SpeicherModell gives 1 instead of keeping 16.
  EXPECT_EQ(FirmenSpMo, 1);
  EXPECT_EQ(FirmenStrasse, "Weg 1");
  EXPECT_EQ(FirmenOrt, "Ulm");
  EXPECT_EQ(FirmenWerkName, "W");
  std::string log = folder_.LogText();
  int lines = 0;
  // Counts every occurrence of the prefix; the expected 2 are the Null name and the missing
  // SpeicherModell.
  for (size_t at = log.find("ADO_FirmenDatenLaden "); at != std::string::npos;
       at = log.find("ADO_FirmenDatenLaden ", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 2) << log;
}

TEST_F(CompanyDataTest, TheCurrencyCheckOnlyWarnsOfAnotherCurrency) {
  struct Case {
    const char* stored;
    const char* here;
    bool warned;
  };
  // The case 'EUR' on CHF warns because the euro exception needs the euro sign as the local
  // currency.
  const Case cases[] = {{"'EUR'", "€", false},
                        {"'DM'", "€", true},
                        {"'CHF'", "CHF", false},
                        {"'EUR'", "CHF", true},
                        {"Null", "€", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " on " + c.here);
    daoBasis.Execute("DELETE FROM Firmendaten");
    AddRow("1, 'F', 'S', '1', '2', 2024, '', '', '', " + std::string(c.stored));
    boxes_.clear();
    RechnerWaehrung = c.here;
    FirmenDatenLaden(1);
    ASSERT_EQ(boxes_.size(), c.warned ? 1u : 0u);
    // The full prompt is checked once, for the one case with CHF here that warns.
    if (std::string(c.here) == "CHF" && c.warned) {
      EXPECT_EQ(boxes_[0],
                "Achtung ! Ihre Datenbank wurde bereits auf EUR umgerechnet! \tAuf Ihrem Rechner "
                "ist die Währung CHF eingestellt.");
    }
  }
  // Through ADO the currency is not checked.
  OpenAdobasis();
  boxes_.clear();
  FirmenDatenLaden(1);
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(CompanyDataTest, WithoutAnyDatabaseNothingHappens) {
  // With daoBasis closed and adobasis never opened, opening the table fails and the load returns
  // before any step.
  daoBasis.Close();
  FirmenName = "vorher";
  LetzterFehler = "unverändert";
  FirmenDatenLaden(1);
  EXPECT_EQ(FirmenName, "vorher");
  EXPECT_EQ(LetzterFehler, "unverändert");
  EXPECT_TRUE(boxes_.empty());
}

}  // namespace
}  // namespace orvo
