/*
 * Runs the diagram load and save against a seeded test database. The fixture creates DIAGRAMME and
 * DiaZuOrdnung, AddDiagram writes a row with its list columns, and Curves reads a diagram's curve
 * rows back as text. The tests cover field conversion on load, the conversion over all diagrams,
 * saving under an unknown number, and the -2 result when the curve table is missing.
 */
#include "orvomaster/database/diagram_definitions.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using platform::db::dbLong;
using platform::db::dbMemo;
using platform::db::dbText;
using platform::vb::Variant;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// DIAGRAMME as shipped and DiaZuOrdnung as the update creates it, daoBasis open.
class DiagramDefinitionsTest : public ::testing::Test {
 protected:
  DiagramDefinitionsTest() {
    db_.CreateTable("DIAGRAMME", "DSatzNr",
                    {{"DName", dbText, 100},
                     {"DFarben", dbMemo},
                     {"DQuelle", dbText, 50},
                     {"DQuelleSatzNr", dbMemo},
                     {"DQuelleName", dbMemo},
                     {"DJahr", dbMemo},
                     {"DTA", dbMemo},
                     {"DTABez", dbMemo}});
    // LDNr is created with counter set to false; the save writes it itself, once for each curve of
    // a diagram.
    db_.CreateTable("DiaZuOrdnung", "LDNr",
                    {{"LZNr", dbLong},
                     {"Ta", dbLong},
                     {"Farbe", dbLong},
                     {"Jahr", dbLong},
                     {"Quelle", dbLong},
                     {"Einh", dbText, 20}},
                    /*counter=*/false);
    BasisOffen = -1;
  }

  // Adds a diagram row; an empty name stays Null when `nullName` is set.
  void AddDiagram(int nr, const std::string& name, const std::string& meters,
                  const std::string& colours, const std::string& years, const std::string& units,
                  const std::string& sources, const std::string& tariffs, bool nullName = false) {
    // The number is set explicitly, so each test picks its own diagram numbers.
    platform::db::dao::Recordset rs = daoBasis.OpenRecordset("DIAGRAMME");
    rs.AddNew();
    rs.Fields("DSatzNr").SetValue(Variant::Long(nr));
    rs.Fields("DName").SetValue(nullName ? Variant::Null() : Variant(name));
    rs.Fields("DQuelleSatzNr").SetValue(Variant(meters));
    rs.Fields("DFarben").SetValue(Variant(colours));
    rs.Fields("DJahr").SetValue(Variant(years));
    rs.Fields("DTABez").SetValue(Variant(units));
    rs.Fields("DQuelleName").SetValue(Variant(sources));
    rs.Fields("DTA").SetValue(Variant(tariffs));
    rs.Update();
    rs.Close();
  }

  std::vector<std::string> Curves(int nr) {
    // Each row comes back as LZNr, Ta, Farbe, Jahr, Quelle and Einh joined by "|", with Null shown
    // as "<Null>".
    return db_.Rows("SELECT LZNr, Ta, Farbe, Jahr, Quelle, Einh FROM DiaZuOrdnung WHERE LDNr = " +
                    std::to_string(nr));
  }

  SeedTestDatabase db_;
};

TEST_F(DiagramDefinitionsTest, LoadConvertsEachListField) {
  // "abc" in field 2 and the empty field 3 fail to convert, as do source 300 (above the byte
  // range) and tariff 40000 (above the int range). The members for these fields keep what they
  // held.
  AddDiagram(4, "Strom", "11;0;abc;;14;", "255;65280;1;2;3;", "2023;2024;;;2025;", "kWh;m³;;;MWh;",
             "1;2;x;;300;", "5;40000;1;1;2;");
  DiagrammTyp d;
  d.Kurven[4].Quelle = 7;  // an out-of-range field keeps what was there
  d.Kurven[3].LZNr = 99;   // so does an empty one
  int32_t nr = 4;
  ASSERT_EQ(DiagrammLaden(nr, d), 0);
  EXPECT_EQ(d.DName, "Strom");
  EXPECT_EQ(d.Kurven[0].LZNr, 11);
  EXPECT_EQ(d.Kurven[0].Farbe, 255);
  EXPECT_EQ(d.Kurven[0].Jahr, 2023);
  EXPECT_EQ(d.Kurven[0].Einh, "kWh");
  EXPECT_EQ(d.Kurven[0].Quelle, 1);
  EXPECT_EQ(d.Kurven[0].Ta, 5);
  EXPECT_EQ(d.Kurven[1].Ta, 0);      // above 32767
  EXPECT_EQ(d.Kurven[2].LZNr, 0);    // not a number
  EXPECT_EQ(d.Kurven[2].Quelle, 0);  // not a number
  EXPECT_EQ(d.Kurven[3].LZNr, 99);
  EXPECT_EQ(d.Kurven[4].Quelle, 7);
  EXPECT_EQ(d.Kurven[4].Einh, "MWh");
  EXPECT_EQ(d.Kurven[5].Einh, "");

  // There is no DIAGRAMME row 77, so the load returns -1.
  int32_t missing = 77;
  EXPECT_EQ(DiagrammLaden(missing, d), -1);
}

TEST_F(DiagramDefinitionsTest, ConversionWritesOneRowPerUsedCurveOfNamedDiagrams) {
  // 32 curves listed: the 32nd (index 31) is ignored.
  std::string many;
  for (int i = 1; i <= 32; ++i) many += std::to_string(i) + ";";
  // This meter list has 32 fields; the loader reads indexes 0 to 30, which gives 31 rows.
  AddDiagram(1, "Viele", many, "", "", "", "", "");
  // Curve 1 has LZNr 0 and gets no row, and the old 888 row is deleted, which leaves two rows.
  AddDiagram(2, "Drei", "21;0;23;", "1;2;3;", "2020;2021;2022;", "kWh;x;m³;", "1;1;2;", "1;2;3;");
  // Diagram 3 (empty name) and diagram 5 (Null name) are skipped, so 3 keeps its 999 row and 5
  // gets none.
  AddDiagram(3, "", "31;", "", "", "", "", "");
  AddDiagram(5, "", "51;", "", "", "", "", "", /*nullName=*/true);
  daoBasis.Execute("INSERT INTO DiaZuOrdnung (LDNr, LZNr) VALUES (3, 999)");
  daoBasis.Execute("INSERT INTO DiaZuOrdnung (LDNr, LZNr) VALUES (2, 888)");

  DiagrammeNeuSpeichern();

  EXPECT_EQ(Curves(1).size(), 31u);
  EXPECT_THAT(Curves(2), ElementsAre("21|1|1|2020|1|kWh", "23|3|3|2022|2|m³"));
  EXPECT_THAT(Curves(3), ElementsAre("999|<Null>|<Null>|<Null>|<Null>|<Null>"));
  EXPECT_THAT(Curves(5), IsEmpty());
  // The list column is unchanged: the save writes only the name to DIAGRAMME.
  EXPECT_THAT(db_.Rows("SELECT DName, DQuelleSatzNr FROM DIAGRAMME WHERE DSatzNr = 2"),
              ElementsAre("Drei|21;0;23;"));
}

TEST_F(DiagramDefinitionsTest, SaveUnderAnUnknownNumberAddsTheDiagram) {
  AddDiagram(1, "Alt", "", "", "", "", "", "");
  DiagrammTyp d;
  d.DName = "Neu";
  // The initializer order is LZNr, Quelle, Farbe, Einh, Jahr, Ta, which Curves shows as
  // "42|5|7|2024|3|kWh".
  d.Kurven[2] = {42, 3, 7, "kWh", 2024, 5};
  // No diagram has number 0, so the save adds a row and writes its number into nr.
  Variant nr = Variant::Long(0);
  ASSERT_EQ(DiagrammSpeichern(nr, d), 0);
  ASSERT_FALSE(nr.IsNull());
  EXPECT_NE(platform::vb::CLng(nr), 1);
  EXPECT_THAT(db_.Rows("SELECT DName, DQuelleSatzNr FROM DIAGRAMME WHERE DSatzNr = " +
                       platform::vb::CStr(nr)),
              ElementsAre("Neu|<Null>"));
  EXPECT_THAT(Curves(platform::vb::CLng(nr)), ElementsAre("42|5|7|2024|3|kWh"));

  // Saving it again with no used curve removes its rows.
  DiagrammTyp leer;
  // nr now holds the new number, so this save edits that row and its DELETE removes the earlier
  // curve row.
  leer.DName = "Neu";
  EXPECT_EQ(DiagrammSpeichern(nr, leer), 0);
  EXPECT_THAT(Curves(platform::vb::CLng(nr)), IsEmpty());
}

TEST_F(DiagramDefinitionsTest, WithoutTheCurveTableTheSaveReportsMinusTwo) {
  AddDiagram(1, "Alt", "", "", "", "", "", "");
  // Without the curve table the DELETE fails after the name row is written, so the save returns
  // -2.
  daoBasis.Execute("DROP TABLE DiaZuOrdnung");
  DiagrammTyp d;
  d.DName = "Alt";
  d.Kurven[0].LZNr = 1;
  Variant nr = Variant::Long(1);
  EXPECT_EQ(DiagrammSpeichern(nr, d), -2);
  EXPECT_FALSE(LetzterFehler.empty());
  // The DIAGRAMME row written before the failure is still there.
  EXPECT_THAT(db_.Rows("SELECT DName FROM DIAGRAMME"), ElementsAre("Alt"));
}

}  // namespace
}  // namespace orvo
