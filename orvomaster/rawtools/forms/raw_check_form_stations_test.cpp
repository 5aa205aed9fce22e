// The station tools of the raw-data check form on Z2519- and Z2520-shaped tables of the
// embedded engine: the one-off float rebuilds, the overflow check's clearing and the
// overflow setting.
#include <gtest/gtest.h>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <string>
#include <vector>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "platform/ui/flex_grid.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

namespace ui = platform::ui;
using Rows = std::vector<std::string>;

// IEEE 754 single patterns as whole numbers (Python: struct.unpack('<i', struct.pack('<f', v))).
constexpr int64_t kBits67008 = 1199759360;
constexpr int64_t kBits8686 = 1174911287;  // 8686.3037109375
constexpr int64_t kBits512 = 1140850688;
constexpr int64_t kBits7_25 = 1088946176;
constexpr int32_t kTm = 1704067200;  // 01.01.2024

// Fixture for the station tools. Each test starts with a Z2520 table of 35 value columns plus a
// Fehler column and a Z2519 table of 48 value columns. Every message box is recorded in meldungen_
// and answered Yes, so a test can assert on the exact messages, and an empty list means no box
// appeared.
class RawCheckStationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::CreateRawTable("Z2520", 35, false, ", Fehler LONG");
    testing::CreateRawTable("Z2519", 48, false);
    ui::SetMsgBoxAnswerer([this](const std::string& text, int, const std::string&) {
      meldungen_.push_back(text);
      return ui::vbYes;
    });
  }
  // Clearing the answerer matters because its lambda captures this fixture; left in place, a later
  // message box would call into a destroyed object.
  void TearDown() override { ui::SetMsgBoxAnswerer({}); }
  // A row of the station with every value column 0 but `spalte`, as the stations store them.
  static void Zeile(const std::string& tabelle, int32_t nr, const std::string& spalte,
                    int64_t wert) {
    // NR and SatzNr both take nr, and TM advances 900 per number, so nr 100 gets kTm + 90000;
    // DateiNr is always 0.
    std::string spalten = "NR, TM, DateiNr, SatzNr";
    std::string werte =
        std::to_string(nr) + ", " + std::to_string(kTm + nr * 900) + ", 0, " + std::to_string(nr);
    // Every value column of the table is written: 35 for Z2520 and 48 for any other name, each
    // named by RawValueColumn.
    for (int32_t e = 1; e <= (tabelle == "Z2520" ? 35 : 48); ++e) {
      const std::string name = RawValueColumn(e);
      spalten += ", " + name;
      // Only the column whose name equals spalte gets wert, so spalte must be spelled as
      // RawValueColumn spells it, e.g. E021; all other value columns get 0.
      werte += ", " + (name == spalte ? std::to_string(wert) : std::string("0"));
    }
    rohdaten.Execute("INSERT INTO " + tabelle + " (" + spalten + ") VALUES (" + werte + ")");
  }
  static Rows Werte(const std::string& tabelle, const std::string& spalte) {
    // One string per row, NR and the value joined by a bar and ordered by NR. Numbers come back
    // with a decimal comma, so 7.25 reads 7,25.
    return RawRows(rohdaten, "SELECT NR, " + spalte + " FROM " + tabelle + " ORDER BY NR");
  }

  // Its LogText is where the tests look for the tools' log lines.
  MeterBasis basis_;
  // Built without Form_Load; each test sets AktIERName itself wherever a tool needs a collector.
  frmRohdatenPruefen form_;
  std::vector<std::string> meldungen_;
};

TEST_F(RawCheckStationsTest, TheRebuildsRunOnceThoughTheOverflowCheckClearsTheirGuardCell) {
  // Row 100 holds a plain 5 and comes out 0, while rows 17628 and 22000 are read as patterns and
  // converted. In Z2519 only nonzero cells change, so E018 of row 22000 stays 0.
  Zeile("Z2520", 100, "E021", 5);
  Zeile("Z2520", 17628, "E021", kBits67008);
  Zeile("Z2520", 22000, "E021", kBits512);
  Zeile("Z2519", 21045, "E018", kBits8686);
  Zeile("Z2519", 22000, "E020", kBits7_25);
  form_.cmdBerechneDaten_Click();
  EXPECT_EQ(Werte("Z2520", "E021"), (Rows{"100|0", "17628|67008", "22000|512"}));
  EXPECT_EQ(Werte("Z2519", "E018"), (Rows{"21045|8686,3037109375", "22000|0"}));
  EXPECT_EQ(Werte("Z2519", "E020"), (Rows{"21045|0", "22000|7,25"}));
  // The overflow check of Z2520 zeroes E010 to E035 of rows 1 to 21207, the guard cell too.
  form_.AktIERName = "Z2520";
  // The check stores its setting for the collector in section UeberlaufPruefen_005 and switches
  // the form back to NurPruefen.
  form_.cmdUeberlaufPruefen_Click();
  EXPECT_EQ(Werte("Z2520", "E021"), (Rows{"100|0", "17628|0", "22000|512"}));
  EXPECT_EQ(GetIniWert("UeberlaufPruefen_005", "Z2520", ".\\Orvo.INI"), "0;1;0;10;25;");
  EXPECT_TRUE(form_.NurPruefen);
  // The second press clears again but converts nothing: 512 stays 512.
  form_.cmdBerechneDaten_Click();
  EXPECT_EQ(Werte("Z2520", "E021"), (Rows{"100|0", "17628|0", "22000|512"}));
  EXPECT_EQ(Werte("Z2519", "E020"), (Rows{"21045|0", "22000|7,25"}));
  // No box appeared in the whole sequence, neither for the clearing nor for the rebuild that was
  // not repeated.
  EXPECT_TRUE(meldungen_.empty());
}

TEST_F(RawCheckStationsTest, Z35RebuildsInputTenOfZ2519OnceAndOnlyForZ2519) {
  // With Z2520 selected, Z35 leaves both patterns untouched and shows no message. Only with Z2519
  // selected are they converted.
  Zeile("Z2519", 31307, "E010", 1191615329);
  Zeile("Z2519", 31308, "E010", kBits512);
  form_.AktIERName = "Z2520";
  form_.cmdZ35_pruefenUnd_reparieren_Click();
  EXPECT_EQ(Werte("Z2519", "E010"), (Rows{"31307|1191615329", "31308|1140850688"}));
  EXPECT_TRUE(meldungen_.empty());
  form_.AktIERName = "Z2519";
  form_.cmdZ35_pruefenUnd_reparieren_Click();
  EXPECT_EQ(Werte("Z2519", "E010"), (Rows{"31307|34459,37890625", "31308|512"}));
  // The guard set back to its pattern: the marker keeps the rows from a second conversion.
  rohdaten.Execute("UPDATE Z2519 SET E010 = 1191615329 WHERE NR = 31307");
  form_.cmdZ35_pruefenUnd_reparieren_Click();
  // Row 31307 keeps its restored pattern, so the marker, not the guard value, decides that the
  // conversion is done.
  EXPECT_EQ(Werte("Z2519", "E010"), (Rows{"31307|1191615329", "31308|512"}));
  form_.AktIERName = "S0012";
  form_.cmdZ35_pruefenUnd_reparieren_Click();
  // A name other than Z2519 or Z2520, here S0012, gets the collector message instead of a silent
  // return.
  EXPECT_EQ(meldungen_, (Rows{"Kein Datensammler ausgewählt"}));
}

TEST_F(RawCheckStationsTest, AMissingGuardCellSkipsItsRebuildWithALogLine) {
  // Without a row 17628 there is no guard cell, so row 22000 keeps its raw pattern, and the skip
  // is written to the log, not to a message box.
  Zeile("Z2520", 22000, "E021", kBits512);
  form_.cmdBerechneDaten_Click();
  EXPECT_EQ(Werte("Z2520", "E021"), (Rows{"22000|1140850688"}));
  EXPECT_NE(basis_.LogText().find("Neuberechnung Z2520_17628_25096 übersprungen: E021 von Nr "
                                  "17628 ist leer oder fehlt"),
            std::string::npos);
}

TEST_F(RawCheckStationsTest, AFailedRebuildIsReportedThoughTheClearingSucceeded) {
  // Z2519 without E009: its clearing (E010 to E048) runs, its rebuild (from E009) cannot.
  std::string spalten;
  for (int32_t e = 10; e <= 48; ++e) spalten += ", " + RawValueColumn(e) + " DOUBLE";
  rohdaten.Execute("DROP TABLE Z2519");
  rohdaten.Execute(
      "CREATE TABLE Z2519 (NR COUNTER PRIMARY KEY, TM LONG, DateiNr LONG, "
      "SatzNr LONG" +
      spalten + ")");
  // Only E018 of row 21045 gets a value; the other created columns stay NULL.
  rohdaten.Execute("INSERT INTO Z2519 (NR, TM, DateiNr, SatzNr, E018) VALUES (21045, " +
                   std::to_string(kTm) + ", 0, 1, " + std::to_string(kBits8686) + ")");
  form_.cmdBerechneDaten_Click();
  ASSERT_EQ(meldungen_.size(), 1u);
  EXPECT_EQ(meldungen_[0].rfind("Fehler Z2520 Berechne Daten : ", 0), 0u) << meldungen_[0];
  // The failed rebuild leaves no entry under RohdatenReparatur005 for Z2519_21043_24294.
  EXPECT_EQ(GetIniWert("RohdatenReparatur005", "Z2519_21043_24294", ".\\Orvo.INI"), "");
}

TEST_F(RawCheckStationsTest, OverflowCheckNeedsACollectorAndWritesTheDefaultOfOthers) {
  // Without AktIERName the check shows the collector message and writes nothing to the ini;
  // cmdFehlerBeheben then refuses without adding a box.
  form_.cmdUeberlaufPruefen_Click();
  EXPECT_EQ(meldungen_, (Rows{"Datansammler auswählen!"}));
  EXPECT_EQ(GetIniWert("UeberlaufPruefen_005", "", ".\\Orvo.INI"), "");
  form_.cmdFehlerBeheben_Click();
  EXPECT_EQ(meldungen_.size(), 1u);
  form_.AktIERName = "S0012";
  form_.NurPruefen = false;
  // A collector that is not a station, here S0012, gets the default string, and NurPruefen is set
  // true again even though the test cleared it.
  form_.cmdUeberlaufPruefen_Click();
  EXPECT_EQ(GetIniWert("UeberlaufPruefen_005", "S0012", ".\\Orvo.INI"), ";0;0;0;0;");
  EXPECT_TRUE(form_.NurPruefen);
}

TEST_F(RawCheckStationsTest, DescendingCheckTakesAWholeInputNumberFromTheDayBox) {
  for (int32_t nr = 1; nr <= 3; ++nr) Zeile("Z2520", nr, "E021", 10 - nr);
  form_.AktIERName = "Z2520";
  form_.Text5->setText("11.12.2024");
  // The confirm message comes first and the refusal second; the refusal names the range 1 to 159.
  form_.cmdFeldPruefenAbsteigend_Click();
  EXPECT_EQ(meldungen_, (Rows{"Eingang prüfen 11.12.2024",
                              "Keine gültige Eingangsnummer (1 bis 159) : 11.12.2024"}));
  meldungen_.clear();
  form_.Text5->setText("21");
  form_.cmdFeldPruefenAbsteigend_Click();
  // A whole number passes; the check reports its rows in the log, not in boxes.
  EXPECT_EQ(meldungen_, (Rows{"Eingang prüfen 21"}));
  EXPECT_NE(basis_.LogText().find("Zeile = "), std::string::npos);
  meldungen_.clear();
  form_.AktIERName = "S0099";
  // A collector without a raw table gets the confirm message, then an error box with the fixed
  // prefix.
  form_.cmdFeldPruefenAbsteigend_Click();
  ASSERT_EQ(meldungen_.size(), 2u);
  EXPECT_EQ(meldungen_[1].rfind("Fehler Feld Prüfen Absteigend : ", 0), 0u);
}

TEST_F(RawCheckStationsTest, MeterListOfZ2519ListsInputNineAndPreparesItsRounding) {
  basis_.Basis({"INSERT INTO MODEM (ModemName, Com) VALUES ('TCP', '7')",
                "INSERT INTO IER (iernr, iername, KNOTENADR, VERBINDUNG, MODEMNR, EINGAENGE, "
                "IERTyp) VALUES (2519, 'Z2519', 2519, 'TCP', '127.0.0.1', 10, 'Quelm')"});
  form_.AktIERName = "Z2519";
  form_.cmdZaehlerlisteAnzeigen_Click();
  // The first grid row shows input E009, the one input the rounding statement in Text4 names.
  EXPECT_EQ(form_.MSFlexGrid1->TextMatrix(1, 0), "E009");
  EXPECT_EQ(form_.Text4->toPlainText().toStdString(),
            "UPDATE [Z2519] Set E009 = Format(E009,'#.000')\n WHERE DateiNr = 0 \n");
  // The portal is not connected: the message with the code, the input list stays.
  EXPECT_EQ(meldungen_, (Rows{"Fehler laden Zähler -1"}));
  // Sent by the double click: input 9 of memory file 0 keeps three places, file 1 and input
  // 10 are left as they were.
  rohdaten.Execute("INSERT INTO Z2519 (TM, DateiNr, SatzNr, E009, E010) VALUES (" +
                   std::to_string(kTm) + ", 0, 1, 1234.56789, 3.14159)");
  rohdaten.Execute("INSERT INTO Z2519 (TM, DateiNr, SatzNr, E009, E010) VALUES (" +
                   std::to_string(kTm + 900) + ", 0, 2, -7.12345, 3.14159)");
  rohdaten.Execute("INSERT INTO Z2519 (TM, DateiNr, SatzNr, E009, E010) VALUES (" +
                   std::to_string(kTm + 1800) + ", 1, 3, 1.23456, 3.14159)");
  meldungen_.clear();
  form_.Text4_DblClick();
  EXPECT_TRUE(form_.Text4->toPlainText().isEmpty()) << ::testing::PrintToString(meldungen_);
  // 1234.56789 becomes 1234,568 and -7.12345 becomes -7,123 in file 0, while 1.23456 of file 1 and
  // every E010 value keep all their places.
  EXPECT_EQ(RawRows(rohdaten, "SELECT DateiNr, E009, E010 FROM Z2519 ORDER BY TM"),
            (Rows{"0|1234,568|3,14159", "0|-7,123|3,14159", "1|1,23456|3,14159"}));
}

}  // namespace
}  // namespace orvo
