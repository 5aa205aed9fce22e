#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/databox_import.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/meter_import.h"
#include "orvomaster/portal/testing/portal_mariadb.h"
#include "platform/text/codepage.h"

namespace orvo {
namespace {

using Rows = std::vector<std::string>;

// The imports from a basis database on the embedded engine (tables IER and Zaehler) into the
// portal on the server, for customer "001".
class PortalImportMariaDbTest : public PortalMariaDbTest {
 protected:
  void SetUp() override {
    PortalMariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    const std::string file = *folder_ / "DB001/basis.mdb";
    testing::MakeJetFile(
        file, {"CREATE TABLE IER (iername TEXT, IERTyp TEXT, ort TEXT, modemnr TEXT, "
               "ip_port INTEGER, Eingaenge TEXT, Ausgaenge TEXT, bemerkung TEXT)",
               "CREATE TABLE Zaehler (lznr INTEGER, eingnr TEXT, ZQuelle TEXT, stufe INTEGER, "
               "ZNr TEXT, ZName TEXT, Tarifgruppe TEXT, FELD INTEGER, faktor DOUBLE, "
               "Impulse DOUBLE, ZStellen INTEGER, txtBemerkung TEXT, meter_id INTEGER)"});
    adobasis.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  }

  static void Basis(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) adobasis.Execute(sql);
  }
  std::string Text() const { return platform::text::Cp1252ToUtf8(Log()); }
};

// Collectors become the customer's databoxes: the type by the type rules, port 10001 for none;
// an existing databox of the same name is refreshed, another customer's never touched; a name
// with an apostrophe imports like any other; a second run inserts nothing.
TEST_F(PortalImportMariaDbTest, CollectorsBecomeDataboxes) {
  Basis({"INSERT INTO IER VALUES ('T0012', 'Tolv', 'Halle', '127.0.0.1', NULL, '4', '0', NULL)",
         "INSERT INTO IER VALUES ('Bahnhof ''Süd''', 'Quelm2', 'Bahnhof', '0301234', 10002, "
         "'38', '2', 'Gleis 1')",
         "INSERT INTO IER VALUES ('z25', 'Kesk08 MB', NULL, '10.0.0.5', 0, '8', '0', 'alt')"});
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    EXPECT_EQ(LumioImportDataboxenAusBasisMdb("001"), 3) << LetzterFehler;
    EXPECT_EQ(RawRows(adoExport,
                      "SELECT databox_name, databox_customer_id, databox_branch_id, databox_type, "
                      "databox_install_place, databox_connection_type, databox_connection_number, "
                      "databox_connection_port, databox_number_input, databox_number_output, "
                      "databox_info FROM lumio_databoxes WHERE databox_id NOT IN (3, 8, 9) "
                      "ORDER BY databox_id"),
              (Rows{"z25|1|11|13|NULL|1|10.0.0.5|10001|8|0|alt",
                    "Z25|25|21|NULL|NULL|NULL|NULL|"
                    "NULL|NULL|NULL|NULL",
                    "T0012|1|11|3|Halle|1|127.0.0.1|10001|4|0|",
                    "Bahnhof 'Süd'|1|11|5|Bahnhof|1|0301234|10002|38|2|Gleis 1"}));
  }
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM lumio_databoxes"), Rows{"7"});
  EXPECT_EQ(LumioImportDataboxenAusBasisMdb("777"), -1);
  EXPECT_EQ(LetzterFehler, "Customer ID nicht gefunden 777");
}

TEST(DataboxTypAusIerTypTest, TypeRules) {
  const std::vector<std::pair<std::string, int32_t>> faelle = {
      {"Quelm2", 5},     {"Multi", 5},       {"MULTI", 3},    {"Kesk", 3},
      {"Kesk08 MB", 13}, {"Kesk08 MOD", 14}, {"vbz", 1},      {"Brask", 3},
      {"IER Quelm", 5},  {"IER", 4},         {"virtuell", 1}, {"Tolv", 3}};
  for (const auto& [text, type] : faelle) EXPECT_EQ(DataboxTypAusIerTyp(text), type) << text;
}

// All meters: types, levels, parents, tariffs and index rows; the portal ids go back into
// Zaehler; a second run inserts nothing and returns the count * 1000.
TEST_F(PortalImportMariaDbTest, AllMetersEndToEnd) {
  Portal(
      {"INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
       "databox_name, databox_type) VALUES (20, 1, 11, 'virtuell', 1), (21, 1, 11, 'T0012', 3)"});
  Basis({// lznr, eingnr, ZQuelle, stufe, ZNr, ZName, Tarifgruppe, FELD, faktor, Impulse,
         // ZStellen, txtBemerkung, meter_id
         "INSERT INTO Zaehler VALUES (1, '1', 'T0012', 1, 'Z-1', 'A Haupt', 'Strom', 1, NULL, "
         "1000, 0, 'Keller', NULL)",
         "INSERT INTO Zaehler VALUES (2, '2', 'T0012', 2, 'Z-2', 'B Unter', 'Strom', 1, 2.5, 1, "
         "6, NULL, NULL)",
         "INSERT INTO Zaehler VALUES (3, '', 'T0012', 2, 'Z-3', 'B Leer', 'Strom', 1, 1, 1, 6, "
         "NULL, NULL)",
         "INSERT INTO Zaehler VALUES (4, '3', 'virtuell', 2, 'rest', 'C Rest', 'Strom', 1, 1, 1, "
         "NULL, NULL, NULL)",
         "INSERT INTO Zaehler VALUES (5, '1', 'M-Bus', 1, 'MB', 'D Gas', 'Gas', 2, 1, 1, 8, NULL, "
         "NULL)",
         "INSERT INTO Zaehler VALUES (6, '5', 'Virtuell', 1, 'summe', 'E Summe', 'Wärme', 3, 1, "
         "1, 8, NULL, NULL)",
         "INSERT INTO Zaehler VALUES (7, '6', 'T0012', 1, 'VBZ', 'F Formel', 'Wärme', 3, 1, 1, 8, "
         "NULL, NULL)",
         "INSERT INTO Zaehler VALUES (8, '7', 'T0012', 0, 'Z-8', 'G Null', 'Strom', 1, 1, 1, 8, "
         "NULL, NULL)",
         "INSERT INTO Zaehler VALUES (9, '8', 'T0012', 9, 'Z-9', 'H Tief', 'Wärme', 4, 1, 1, 8, "
         "NULL, NULL)"});
  MandantNr = "001";
  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("Alle"), 7) << LetzterFehler;
  EXPECT_EQ(LetzterFehler,
            "Sync mit Alle : 7 Zähler eingetragen. 0 Zähler waren bereits eingetragen.");
  const std::string meters =
      "SELECT m.meter_lznr, m.meter_type_id, m.meter_nr, m.meter_level, m.meter_name, "
      "m.meter_customer_id, m.meter_branch_id, d.databox_name, m.meter_tariff, CAST(m.meter_factor "
      "AS CHAR), "
      "m.meter_impulse, m.meter_digits, m.meter_io_nr, m.meter_Info, p.meter_lznr "
      "FROM lumio_meters m LEFT JOIN lumio_databoxes d ON d.databox_id = m.meter_databox_id "
      "LEFT JOIN lumio_meters p ON p.meter_id = m.meter_parent_id ORDER BY m.meter_lznr";
  const Rows expected = {
      "1|4|Z-1|1|A Haupt|1|11|T0012|1|1|1000|12|1|Keller|NULL",
      "2|4|Z-2|2|B Unter|1|11|T0012|1|2.5|1|6|2||1",
      "4|2|Rest_C Rest|3|C Rest|1|11|virtuell|1|1|1|NULL|3||2",
      "5|4|MB|1|D Gas|1|11|M-Bus|4|1|1|8|1||NULL",
      "6|1|Summe_E Summe|1|E Summe|1|11|virtuell|1|1|1|8|5||NULL",  // the server ignores case
      "7|3|VBZ|1|F Formel|1|11|T0012|1|1|1|8|6||NULL",
      "9|4|Z-9|9|H Tief|1|11|T0012|1|1|1|8|8||NULL"};
  EXPECT_EQ(RawRows(adoExport, meters), expected);
  // The portal's ids in the basis rows, the skipped ones without; a Null faktor became 1.
  Rows portal_ids = RawRows(adoExport,
                            "SELECT meter_lznr, meter_id FROM lumio_meters "
                            "ORDER BY meter_lznr");
  Rows basis_ids = RawRows(adobasis,
                           "SELECT lznr, meter_id FROM Zaehler WHERE meter_id > 0 "
                           "ORDER BY lznr");
  EXPECT_EQ(basis_ids, portal_ids);
  EXPECT_EQ(RawRows(adobasis, "SELECT faktor FROM Zaehler WHERE lznr = 1"), Rows{"1"});
  // One index row per meter from its tariff.
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT m.meter_lznr, i.index_id, i.tariff_id, i.physical_unit_id, "
                    "i.base_unit_id, i.index_type_id, i.index_color FROM lumio_meter_indices i "
                    "JOIN lumio_meters m ON m.meter_id = i.meter_id WHERE m.meter_lznr IN (1, 5) "
                    "ORDER BY m.meter_lznr"),
            (Rows{"1|1|1|11|21|1|#000001", "5|1|4|14|24|1|#000004"}));
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM lumio_meter_indices"), Rows{"7"});
  const std::string log = Text();
  EXPECT_NE(log.find("Fehler LumioImportZaehlerAusBasisMdb : lznr oder eingnr leer"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("Stufe 9 ohne Platz in der Zählerhierarchie"), std::string::npos) << log;

  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("Alle"), 7000) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport, meters), expected);
  EXPECT_EQ(RawRows(adoExport, "SELECT count(*) FROM lumio_meter_indices"), Rows{"7"});
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT count(*) FROM lumio_databoxes WHERE databox_name = "
                    "'M-Bus'"),
            Rows{"1"});
}

// A run for one source: the match by databox and input stays within the customer's databox of
// that source, so a source without databox is skipped (logged) and never rewrites a meter on
// databox 0, its own customer's or another's; the first virtual meter takes the branch of the
// source's databox; a missing type "M-Bus" is created before its databox.
TEST_F(PortalImportMariaDbTest, OneSourceStaysWithinTheCustomer) {
  Portal(
      {"INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_io_nr, "
       "meter_name) VALUES (500, 25, 0, 1, 'fremd'), (501, 1, 0, 1, 'ohne Databox')",
       "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
       "databox_name) VALUES (20, 1, 12, 'virtuell'), (22, 1, 12, 'Lager2')",
       "DELETE FROM lumio_databox_types WHERE databox_type_name = 'M-Bus'"});
  Basis(
      {"INSERT INTO Zaehler VALUES (1, '1', 'Lager', 1, 'Z-1', 'Lager 1', 'Strom', 1, 1, 1, 8, "
       "NULL, NULL)",
       "INSERT INTO Zaehler VALUES (2, '2', 'Lager2', 1, 'Z-2', 'Lager 2', 'Strom', 1, 1, 1, 8, "
       "NULL, NULL)",
       "INSERT INTO Zaehler VALUES (3, '3', 'M-Bus', 1, 'Z-3', 'Lager 3', 'Strom', 1, 1, 1, 8, "
       "NULL, NULL)"});
  MandantNr = "001";
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(LumioImportZaehlerAusBasisMdb("Lager"), 0) << LetzterFehler;
    EXPECT_EQ(RawRows(adoExport,
                      "SELECT meter_id, meter_customer_id, meter_name, meter_lznr FROM "
                      "lumio_meters WHERE meter_databox_id = 0 ORDER BY meter_id"),
              (Rows{"500|25|fremd|NULL", "501|1|ohne Databox|NULL"}));
  }
  EXPECT_TRUE(
      RawRows(adobasis, "SELECT meter_id FROM Zaehler WHERE lznr = 1 AND meter_id > 0").empty());
  EXPECT_NE(Text().find("Fehler LumioImportZaehlerAusBasisMdb : Datensammler Lager nicht in der "
                        "Lumio gefunden! Zähler übersprungen  lznr=1"),
            std::string::npos)
      << Text();
  // "Lager2" has its own databox, which only contains the name "Lager".
  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("Lager2"), 1) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport, "SELECT meter_databox_id FROM lumio_meters WHERE meter_lznr = 2"),
            Rows{"22"});

  // The first virtual meter of a run takes the branch of the databox found for the source (12),
  // not branch 0.
  Basis(
      {"INSERT INTO Zaehler VALUES (4, '4', 'virtuell', 1, 'rest', 'R', 'Strom', 1, 1, 1, 8, "
       "NULL, NULL)"});
  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("virtuell"), 1) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_branch_id, meter_databox_id, meter_type_id, "
                    "meter_level FROM lumio_meters WHERE meter_lznr = 4"),
            Rows{"12|20|2|2"});

  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("M-Bus"), 1) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT d.databox_type > 0, t.databox_type_name FROM "
                    "lumio_databoxes d JOIN lumio_databox_types t ON "
                    "t.databox_type_id = d.databox_type WHERE d.databox_name = 'M-Bus'"),
            Rows{"1|M-Bus"});
}

// Copies of formula meters are numbered in a range of their own, and the import never rewrites
// a formula meter but its own basis row's: a meter the basis adds later, with the number the
// copy would have taken before, is a new meter; the exported formula meter itself is refreshed
// with its formula kept.
TEST_F(PortalImportMariaDbTest, FormulaMeterCopiesAreNeverRewritten) {
  Portal(
      {"INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
       "databox_name, databox_type) VALUES (21, 1, 11, 'T0012', 3), "
       "(30, 1, 11, 'VBZ Formelzaehler', 1)"});
  Basis(
      {"INSERT INTO Zaehler VALUES (1, '1', 'T0012', 1, 'Z-1', 'Eins', 'Strom', 1, 1, 1, 8, "
       "NULL, NULL)",
       "INSERT INTO Zaehler VALUES (2, '2', 'T0012', 1, 'VBZ', 'Formel', 'Strom', 1, 1, 1, 8, "
       "NULL, NULL)"});
  MandantNr = "001";
  ASSERT_EQ(LumioImportZaehlerAusBasisMdb("Alle"), 2) << LetzterFehler;
  const std::string formel = RawRows(adobasis, "SELECT meter_id FROM Zaehler WHERE lznr = 2")[0];
  // The formula export gives the basis formula meter its formula and index row.
  Portal({"UPDATE lumio_meters SET meter_arithmetic_formular = 'Z01x2' WHERE meter_id = " + formel,
          // A copy made before copies had their range: it took the next basis number, 3.
          "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, "
          "meter_type_id, meter_nr, meter_name, meter_lznr, meter_io_nr, "
          "meter_arithmetic_formular) VALUES (90, 1, 30, 4, 'VBZ alt', 'VBZ Alt', 3, 1, 'Z01')"});
  const int32_t vbz =
      Lumio_Meters_Formelzaehler_CopyIn_VBZ_Databox(adoExport, std::stoi(formel), 30, 4);
  ASSERT_GT(vbz, 0) << LetzterFehler;
  ASSERT_EQ(Lumio_Meters_Formelzaehler_Kopieren(adoExport, std::stoi(formel)), -3);
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_nr, meter_lznr FROM lumio_meters WHERE meter_lznr >= 1000000000 "
                    "ORDER BY meter_lznr"),
            (Rows{"VBZ VBZ|1000000000", "Kopie VBZ|1000000001"}));

  Basis(
      {"INSERT INTO Zaehler VALUES (3, '3', 'T0012', 1, 'Z-3', 'Neuer Zaehler', 'Strom', 1, 1, "
       "1, 8, NULL, NULL)",
       "INSERT INTO Zaehler VALUES (4, '4', 'T0012', 1, 'Z-4', 'Noch einer', 'Strom', 1, 1, 1, "
       "8, NULL, NULL)"});
  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("Alle"), 2002) << LetzterFehler;
  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("T0012"), 4000) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_lznr, meter_nr, meter_name, meter_databox_id, "
                    "meter_arithmetic_formular FROM lumio_meters ORDER BY meter_lznr, meter_id"),
            (Rows{"1|Z-1|Eins|21|NULL", "2|VBZ|Formel|21|Z01x2", "3|VBZ alt|VBZ Alt|30|Z01",
                  "3|Z-3|Neuer Zaehler|21|NULL", "4|Z-4|Noch einer|21|NULL",
                  "1000000000|VBZ VBZ|VBZ Formel|30|Z01x2",
                  "1000000001|Kopie VBZ|Kopie Formel|21|Z01x2"}));
  EXPECT_NE(Text().find("LumioImportZaehlerAusBasisMdb : Formelzähler meter_id=90 bleibt "
                        "unverändert  lznr=3"),
            std::string::npos)
      << Text();
}

// A column the basis meter table lacks leaves its portal column as it is, with a log line per
// meter; the other columns and meters are imported.
TEST_F(PortalImportMariaDbTest, AMissingBasisColumnSkipsItsStep) {
  Basis({"DROP TABLE Zaehler",
         "CREATE TABLE Zaehler (lznr INTEGER, eingnr TEXT, ZQuelle TEXT, stufe INTEGER, "
         "ZNr TEXT, ZName TEXT, FELD INTEGER, faktor DOUBLE, ZStellen INTEGER, meter_id INTEGER)",
         "INSERT INTO Zaehler VALUES (1, '1', 'Z25', 1, 'Z-1', 'Eins', 1, 2, 6, NULL)",
         "INSERT INTO Zaehler VALUES (2, '2', 'Z25', 1, 'Z-2', 'Zwei', 1, NULL, 6, NULL)"});
  MandantNr = "001";
  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("Z25"), 2) << LetzterFehler;
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT meter_lznr, meter_nr, meter_name, meter_databox_id, meter_factor, "
                    "meter_impulse, meter_digits, meter_tariff, meter_Info FROM lumio_meters "
                    "ORDER BY meter_lznr"),
            (Rows{"1|Z-1|Eins|5|2|NULL|6|NULL|NULL", "2|Z-2|Zwei|5|1|NULL|6|NULL|NULL"}));
  EXPECT_EQ(RawRows(adobasis, "SELECT lznr, faktor FROM Zaehler WHERE meter_id > 0 ORDER BY lznr"),
            (Rows{"1|2", "2|1"}));
  const std::string log = Text();
  for (const char* spalte : {"Tarifgruppe", "Impulse", "txtBemerkung"}) {
    EXPECT_NE(log.find(std::string("Fehler LumioImportZaehlerAusBasisMdb : Feld nicht gefunden: ") +
                       spalte + "  lznr=2"),
              std::string::npos)
        << spalte << "\n"
        << log;
  }
  EXPECT_EQ(LumioImportZaehlerAusBasisMdb("Z25"), 2000) << LetzterFehler;
}

}  // namespace
}  // namespace orvo
