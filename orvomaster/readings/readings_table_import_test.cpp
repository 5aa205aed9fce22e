#include "orvomaster/readings/readings_table_import.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/portal_style_import.h"
#include "orvomaster/readings/testing/readings_basis.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// Meter 11 on input 1 of "T7", tariff 1, known to the readings database.
class ReadingsTableImportTest : public ::testing::Test {
 protected:
  explicit ReadingsTableImportTest(bool classic = true) : b_(classic) {}
  void SetUp() override {
    b_.record.Eing[1].lznr = 11;
    b_.record.Eing[1].Tarif = 1;
    b_.record.Eing[1].Zname = "Z11";
    ReadingsBasis::Readings({"INSERT INTO zaehler (lznr) VALUES (11)"});
  }
  int32_t V2() {
    return ZaehlerstaendeAusRohdatenImportierenEingangV2(rohdaten, ado_ZStaende, b_.record, 1, 0, 0,
                                                         b_.label);
  }
  static Rows Stored() {
    return RawRows(ado_ZStaende,
                   "SELECT lznr, tm, DT, ta, zstand, impulse FROM zaehlerstaende ORDER BY ta, tm");
  }

  ReadingsBasis b_;
};

// Pulses add up after the newest stored reading of the tariff (rows of other tariffs do not
// count); tm is the raw Tm less one hour; a Null value repeats the running values; rows with
// tm 0 or below are neither written nor counted.
TEST_F(ReadingsTableImportTest, PulsesAddUpAfterTheNewestStoredReading) {
  ReadingsBasis::Readings(
      {"INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, 10000, 1, 100)",
       "INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, 90000, 2, 7)"});
  b_.RawRow(3600, 1, "1");   // tm 0
  b_.RawRow(13600, 1, "9");  // tm 10000: already stored
  b_.RawRow(14500, 1, "5");
  b_.RawRow(15400, 1, "3");
  b_.RawRow(16300, 1, "Null");
  b_.RawRow(17200, 1, "4");
  EXPECT_EQ(V2(), 4);
  EXPECT_EQ(Stored(),
            (Rows{"11|10000|NULL|1|100|NULL", "11|10900|1970-01-01 03:01:40|1|105|5",
                  "11|11800|1970-01-01 03:16:40|1|108|3", "11|12700|1970-01-01 03:31:40|1|108|3",
                  "11|13600|1970-01-01 03:46:40|1|112|4", "11|90000|NULL|2|7|NULL"}));
  // The label shows the progress of the last row walked.
  EXPECT_EQ(b_.label.Caption(),
            b_.record.iername + " Importiere in Tabelle Zaehlerstände. Eing = 1. Satz 3 von 4");
  EXPECT_EQ(V2(), 0);  // nothing newer
}

// Readings: the interval is the difference to the running reading, or the value itself for a
// "°C" tariff.
TEST_F(ReadingsTableImportTest, ReadingsGiveDifferencesOrTemperatures) {
  b_.record.ZStandAbsolut = true;
  ReadingsBasis::Readings(
      {"INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, 100, 1, 98)"});
  b_.RawRow(10000, 1, "100");
  b_.RawRow(10900, 1, "103");
  b_.RawRow(11800, 1, "103");
  EXPECT_EQ(V2(), 3);
  Rows rows = Stored();
  EXPECT_EQ(rows[1].substr(rows[1].rfind('|', rows[1].size() - 3)), "|100|2");
  EXPECT_EQ(rows.back().substr(rows.back().size() - 6), "|103|0");

  ReadingsBasis::Readings({"DELETE FROM zaehlerstaende WHERE tm > 100"});
  b_.Basis({"INSERT INTO Ta (Ta_Nr, Ta_Einheit) VALUES (1, '°C')"});
  EXPECT_EQ(V2(), 3);
  EXPECT_EQ(Stored()[1].substr(Stored()[1].size() - 8), "|100|100");
}

// Installation and removal at the meter's place: with no operator present the readings before
// the installation go without a question, the readings after the removal go, and raw rows
// after the removal are not read.
TEST_F(ReadingsTableImportTest, InstallationAndRemovalWindow) {
  const int32_t einbau = ReadingsBasis::At("01.01.2026");
  const int32_t ausbau = ReadingsBasis::At("01.02.2026");
  b_.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (11, 'T7', 1)",
            "INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat, AusbauDat) VALUES "
            "(11, '01.01.2026', '01.02.2026')"});
  ReadingsBasis::Readings({"INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, " +
                           std::to_string(einbau - 86400) + ", 1, 50)"});
  b_.RawRow(einbau + 7200, 1, "5");
  b_.RawRow(ausbau, 1, "5");      // raw Tm at the removal time: still read
  b_.RawRow(ausbau + 1, 1, "5");  // after the removal
  EXPECT_EQ(V2(), 2);
  const Rows kept{std::to_string(einbau + 3600) + "|5", std::to_string(ausbau - 3600) + "|10"};
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT tm, zstand FROM zaehlerstaende ORDER BY tm"), kept);
  EXPECT_NE(b_.LogText().find("Daten vor dem Einbaudatum"), std::string::npos);
  // A reading stored after the removal goes on the next run.
  ReadingsBasis::Readings({"INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, " +
                           std::to_string(ausbau + 86400) + ", 1, 60)"});
  EXPECT_EQ(V2(), 0);
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT tm, zstand FROM zaehlerstaende ORDER BY tm"), kept);
}

// A meter the readings database does not know ends early (-1); a table with neither ZSTAND
// nor VALUE, or none at all, is a failure the caller reports. Both before any raw row is
// read.
TEST_F(ReadingsTableImportTest, UnknownMeterOrLayoutEndsEarly) {
  b_.RawRow(10000, 1, "5");
  ReadingsBasis::Readings({"DELETE FROM zaehler"});
  EXPECT_EQ(V2(), -1);
  ReadingsBasis::Readings({"INSERT INTO zaehler (lznr) VALUES (11)",
                           "CREATE TABLE alt (lznr INTEGER, tm INTEGER, ta INTEGER)",
                           "DROP TABLE zaehlerstaende",
                           "ALTER TABLE alt RENAME TO zaehlerstaende"});
  EXPECT_EQ(V2(), kReadingsTableUnreadable);
  EXPECT_EQ(LetzterFehler, "Tabelle zaehlerstaende ohne Spalten für Zähler, Index und Wert");
  ReadingsBasis::Readings({"DROP TABLE zaehlerstaende"});
  EXPECT_EQ(V2(), kReadingsTableUnreadable);
  EXPECT_EQ(LetzterFehler.rfind("Tabelle zaehlerstaende nicht lesbar : ", 0), 0u);
}

// A row refused as a duplicate key is skipped uncounted; any other refusal ends the walk with
// -4 and the reason, keeping the rows written before it.
TEST_F(ReadingsTableImportTest, DuplicatesAreSkippedAndRejectionsEndTheWalk) {
  ReadingsBasis::Readings(
      {"CREATE UNIQUE INDEX one_tm ON zaehlerstaende (lznr, tm)",
       "INSERT INTO zaehlerstaende (lznr, tm, ta, zstand) VALUES (11, 11800, 2, 1)"});
  b_.RawRow(14500, 1, "5");
  b_.RawRow(15400, 1, "3");  // tm 11800 is held by tariff 2
  b_.RawRow(16300, 1, "4");
  EXPECT_EQ(V2(), 2);
  EXPECT_EQ(Stored().size(), 3u);

  ReadingsBasis::Readings({"DELETE FROM zaehlerstaende",
                           "CREATE TRIGGER no_big BEFORE INSERT ON zaehlerstaende "
                           "WHEN NEW.zstand > 6 BEGIN SELECT RAISE(ABORT, 'zu gross'); END"});
  LetzterFehler.clear();
  EXPECT_EQ(V2(), -4);
  EXPECT_NE(LetzterFehler.find("zu gross"), std::string::npos);
  EXPECT_EQ(Stored(), (Rows{"11|10900|1970-01-01 03:01:40|1|5|5"}));
}

// A raw row whose value holds the overflow mark is no reading: it is neither written nor added,
// in zaehlerstaende (V2) as in a portal-style table (V3), so later readings stay right.
TEST_F(ReadingsTableImportTest, OverflowMarkIsLeftOut) {
  ReadingsBasis::SetIni("005", "ExportZaehlerStaendeTabelle", "zst_export");
  ReadingsBasis::Portal(
      {"CREATE TABLE zst_export (Meter_id INTEGER, Value DOUBLE, Index_id INTEGER, tm INTEGER)"});
  ReadingsBasis::PortalMeter(2, "T7", 700, 1);
  b_.RawRow(14500, 1, "5");
  b_.RawRow(15400, 1, "2147483647");
  b_.RawRow(16300, 1, "Null");
  b_.RawRow(17200, 1, "3");
  EXPECT_EQ(V2(), 3);
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT tm, zstand FROM zaehlerstaende ORDER BY tm"),
            (Rows{"10900|5", "12700|5", "13600|8"}));
  EXPECT_EQ(ZaehlerstaendeAusRohdatenImportierenEingangV3(rohdaten, adoExport, b_.record, 1, 0, 0,
                                                          b_.label),
            3);
  EXPECT_EQ(RawRows(adoExport, "SELECT tm, Value FROM zst_export ORDER BY tm"),
            (Rows{"10900|5", "12700|5", "13600|8"}));
}

// A commit the readings database refuses at the end of the walk (a deferred key check) makes
// the result negative, keeps none of the refused rows and leaves no transaction open.
TEST_F(ReadingsTableImportTest, ARefusedCommitFailsTheImport) {
  ReadingsBasis::Readings(
      {"PRAGMA foreign_keys = ON", "CREATE TABLE meters (id INTEGER PRIMARY KEY)",
       "DROP TABLE zaehlerstaende",
       "CREATE TABLE zaehlerstaende (lznr INTEGER REFERENCES meters (id) DEFERRABLE INITIALLY "
       "DEFERRED, tm INTEGER, DT TEXT, ta INTEGER, idx INTEGER, zstand DOUBLE, "
       "impulse DOUBLE)"});
  b_.RawRow(14500, 1, "5");
  b_.RawRow(15400, 1, "3");
  LetzterFehler.clear();
  EXPECT_EQ(V2(), -4);
  EXPECT_NE(LetzterFehler.find("FOREIGN KEY"), std::string::npos) << LetzterFehler;
  EXPECT_TRUE(Stored().empty());
  EXPECT_NO_THROW(ado_ZStaende.BeginTrans());
  ado_ZStaende.RollbackTrans();
}

// V3 takes the input's meter number only when the portal has no meter on the input. A portal
// meter lookup that fails, or a newest reading that cannot be read, skips the input with a
// log line instead of writing under another id or sending the whole history again.
TEST_F(ReadingsTableImportTest, PortalStyleTableSkipsAFailedLookup) {
  ReadingsBasis::SetIni("005", "ExportZaehlerStaendeTabelle", "zst_export");
  ReadingsBasis::Portal(
      {"CREATE TABLE zst_export (Meter_id INTEGER, Value DOUBLE, Index_id INTEGER, tm INTEGER)",
       "INSERT INTO zst_export VALUES (700, 5, 1, 10900)"});
  b_.RawRow(14500, 1, "5");
  b_.RawRow(15400, 1, "3");
  auto v3 = [&] {
    return ZaehlerstaendeAusRohdatenImportierenEingangV3(rohdaten, adoExport, b_.record, 1, 0, 0,
                                                         b_.label);
  };
  const std::string rows = "SELECT Meter_id, tm, Value FROM zst_export ORDER BY Meter_id, tm";

  ReadingsBasis::Portal({"ALTER TABLE lumio_meters RENAME TO lumio_meters_alt"});
  EXPECT_EQ(v3(), -1);
  EXPECT_EQ(RawRows(adoExport, rows), Rows{"700|10900|5"});
  EXPECT_NE(b_.LogText().find("T7 Eing. 1 meter_id nicht lesbar, Zähler übersprungen"),
            std::string::npos)
      << b_.LogText();

  ReadingsBasis::Portal({"ALTER TABLE lumio_meters_alt RENAME TO lumio_meters"});
  ReadingsBasis::PortalMeter(2, "T7", 700, 1);
  ReadingsBasis::Portal({"INSERT INTO zst_export VALUES (700, 0, 1, 'x')"});
  EXPECT_EQ(v3(), -1);
  EXPECT_EQ(RawRows(adoExport, rows), (Rows{"700|10900|5", "700|x|0"}));
  EXPECT_NE(b_.LogText().find("letzter Zählerstand für meter_id 700 nicht lesbar"),
            std::string::npos);

  ReadingsBasis::Portal({"DELETE FROM zst_export WHERE tm = 'x'"});
  EXPECT_EQ(v3(), 1);
  EXPECT_EQ(RawRows(adoExport, rows), (Rows{"700|10900|5", "700|11800|8"}));
}

// The portal layout gets Meter_id, Value, Index_id and tm.
class PortalLayoutImportTest : public ReadingsTableImportTest {
 protected:
  PortalLayoutImportTest() : ReadingsTableImportTest(false) {}
};

TEST_F(PortalLayoutImportTest, ValuesGoIntoTheValueColumns) {
  ReadingsBasis::Readings({"INSERT INTO zaehlerstaende VALUES (11, 100, 1, 5000)"});
  b_.RawRow(9000, 1, "5");
  b_.RawRow(9900, 1, "3");
  EXPECT_EQ(V2(), 2);
  EXPECT_EQ(RawRows(ado_ZStaende, "SELECT * FROM zaehlerstaende ORDER BY tm"),
            (Rows{"11|100|1|5000", "11|105|1|5400", "11|108|1|6300"}));
}

// V3 writes into the table the INI names, for the portal meter of the databox named exactly as
// the collector, and keeps the last reading when a raw reading is 0 or below.
TEST_F(ReadingsTableImportTest, PortalStyleTableOfTheIni) {
  ReadingsBasis::SetIni("005", "ExportZaehlerStaendeTabelle", "zst_export");
  ReadingsBasis::Portal(
      {"CREATE TABLE zst_export (Meter_id INTEGER, Value DOUBLE, Index_id INTEGER, tm INTEGER)"});
  ReadingsBasis::PortalMeter(1, "T77", 900, 1);
  ReadingsBasis::PortalMeter(2, "T7", 700, 1);
  b_.record.ZStandAbsolut = true;
  b_.RawRow(9000, 1, "100");
  b_.RawRow(9900, 1, "0");
  b_.RawRow(10800, 1, "103");
  EXPECT_EQ(ZaehlerstaendeAusRohdatenImportierenEingangV3(rohdaten, adoExport, b_.record, 1, 0, 0,
                                                          b_.label),
            3);
  EXPECT_EQ(RawRows(adoExport, "SELECT * FROM zst_export ORDER BY tm"),
            (Rows{"700|100|1|5400", "700|100|1|6300", "700|103|1|7200"}));
  EXPECT_NE(b_.LogText().find("Starte ZaehlerstaendeAusRohdatenImportierenEingangV3 in Tabelle "
                              "zst_export"),
            std::string::npos);
}

}  // namespace
}  // namespace orvo
