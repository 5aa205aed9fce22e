/*
 * Tests both tariff-list loaders against a new Mandant's basis. The ADO road and the DAO road must
 * give the same ";"-closed lists in Ta_Reihenfolge order. A meter number bound as a value must not
 * widen the query. A query that cannot open must leave the caller's texts alone. The fixture
 * rewrites ta, tagrp and tazuordnung before each test, and Lists presets every text so that a test
 * can tell whether a loader wrote.
 */
#include "orvomaster/masterdata/tariff_list.h"

#include <gtest/gtest.h>

#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/masterdata/testing/meter_basis.h"

namespace orvo {
namespace {

using platform::vb::Variant;

// Tariffs 1 to 5 of group 1; meter 10 has 3, 1, 2 with Ta_Reihenfolge 2, 3, 1; meter 20 has
// tariffs 5 and 4 without colour; meter 30 none. The shipped ta and tagrp rows are replaced.
class TariffListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Deleting the shipped rows first keeps the expected lists independent of the new basis. Every
    // ta row belongs to group 1, so the inner join to tagrp drops none of them.
    basis_.Basis({"DELETE FROM ta", "DELETE FROM tagrp", "DELETE FROM tazuordnung",
                  "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (1, 'Strom', 1)",
                  "INSERT INTO ta (TA_NR, TA_NAME, TA_EINHEIT, TA_Farbe, TA_GRPNR, "
                  "Ta_Reihenfolge) VALUES (1, 'HT', 'kWh', 255, 1, 3)",
                  "INSERT INTO ta (TA_NR, TA_NAME, TA_EINHEIT, TA_Farbe, TA_GRPNR, "
                  "Ta_Reihenfolge) VALUES (2, 'NT', 'kWh', 65280, 1, 1)",
                  "INSERT INTO ta (TA_NR, TA_NAME, TA_EINHEIT, TA_Farbe, TA_GRPNR, "
                  "Ta_Reihenfolge) VALUES (3, 'Blind', Null, 1, 1, 2)",
                  "INSERT INTO ta (TA_NR, TA_NAME, TA_EINHEIT, TA_GRPNR, Ta_Reihenfolge) "
                  "VALUES (4, 'Last', 'kW', 1, 4)",
                  "INSERT INTO ta (TA_NR, TA_NAME, TA_EINHEIT, TA_GRPNR, Ta_Reihenfolge) "
                  "VALUES (5, 'Gas', 'm3', 1, 5)",
                  "INSERT INTO tazuordnung (zlznr, zta) VALUES (10, 3)",
                  "INSERT INTO tazuordnung (zlznr, zta) VALUES (10, 1)",
                  "INSERT INTO tazuordnung (zlznr, zta) VALUES (10, 2)",
                  "INSERT INTO tazuordnung (zlznr, zta) VALUES (20, 5)",
                  "INSERT INTO tazuordnung (zlznr, zta) VALUES (20, 4)"});
  }

  MeterBasis basis_;
};

struct Lists {
  // Each text starts as "alt;". A handed-over list, even an empty one, can then be told apart from
  // a text the loader never touched.
  std::string names = "alt;", units = "alt;", colours = "alt;", numbers = "alt;";
};

TEST_F(TariffListTest, BothRoadsGiveTheListsInTariffOrder) {
  struct Case {
    int32_t meter;
    const char* names;
    const char* units;
    const char* colours;
    const char* numbers;
  };
  // Meter 10: Ta_Reihenfolge 1, 2 and 3 belong to tariffs 2, 3 and 1, so the numbers are "2;3;1;",
  // and tariff 3's Null TA_EINHEIT gives an empty unit entry. Meter 20 has no TA_Farbe, so
  // DefaultTariffColour gives 16776960 for tariff 4 (the default case) and 128 for tariff 5. Meter
  // 30 has no assignment: nothing is appended, and the empty lists still replace "alt;".
  const Case cases[] = {
      {10, "NT;Blind;HT;", "kWh;;kWh;", "65280;1;255;", "2;3;1;"},
      {20, "Last;Gas;", "kW;m3;", "16776960;128;", "4;5;"},  // colours by tariff number
      {30, "", "", "", ""},
  };
  // The same cases run through each road, so a difference between the ADO reading and the DAO
  // reading fails under its SCOPED_TRACE tag.
  for (bool through_ado : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(through_ado ? "ADO " : "DAO ") + std::to_string(c.meter));
      Lists l;
      if (through_ado) {
        ADO_ZaehlerTarifListeLaden(Variant(c.meter), l.names, l.units, l.colours, l.numbers);
      } else {
        ZaehlerTarifListeLaden(Variant(c.meter), l.names, l.units, l.colours, l.numbers);
      }
      EXPECT_EQ(l.names, c.names);
      EXPECT_EQ(l.units, c.units);
      EXPECT_EQ(l.colours, c.colours);
      EXPECT_EQ(l.numbers, c.numbers);
    }
  }
}

// The meter number reaches the query as a value: a text is never run as SQL.
TEST_F(TariffListTest, AMeterNumberTextIsNoSql) {
  Lists l;
  // Bound as a parameter, the whole text is compared with zlznr. No row matches, so an empty
  // numbers list replaces "alt;".
  ADO_ZaehlerTarifListeLaden(Variant("10 OR 1=1"), l.names, l.units, l.colours, l.numbers);
  EXPECT_EQ(l.numbers, "");
}

TEST_F(TariffListTest, AQueryThatCannotOpenKeepsTheTexts) {
  // With tazuordnung dropped, the join can be opened on neither road.
  basis_.Basis({"DROP TABLE tazuordnung"});
  Lists l;
  // The ADO road returns as soon as OpenBoundQuery fails, so nothing is handed over.
  ADO_ZaehlerTarifListeLaden(Variant(10), l.names, l.units, l.colours, l.numbers);
  EXPECT_EQ(l.numbers, "alt;");
  EXPECT_EQ(l.colours, "alt;");
  // The DAO road lets OpenRecordset's error through, and still no text has been overwritten.
  EXPECT_THROW(ZaehlerTarifListeLaden(Variant(10), l.names, l.units, l.colours, l.numbers),
               std::exception);
  EXPECT_EQ(l.names, "alt;");
}

}  // namespace
}  // namespace orvo
