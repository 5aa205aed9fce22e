/*
 * Tests each meter-place migration on daoBasis, built from the shipped basis template plus the
 * columns and tables that the update adds before these steps. Each test seeds meters or rows
 * through DAO, calls one migration and compares query results as text rows from db_.Rows, where
 * columns are joined by "|", Null reads "<Null>", and dates and decimals appear as "01.08.2005"
 * and "40,25". The fixture constructor does all schema work, so every test starts from the same
 * empty tables.
 */
#include "orvomaster/database/schema/meter_place_migrations.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/schema/basis_template.h"
#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "orvomaster/foundation/state.h"

namespace orvo {
namespace {

using platform::db::dbByte;
using platform::db::dbDate;
using platform::db::dbDouble;
using platform::db::dbInteger;
using platform::db::dbLong;
using platform::db::dbText;
using platform::vb::Variant;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// One meter row; an empty text stands for Null.
struct Meter {
  int lznr;
  std::string quelle;
  // With quelle, decides the interface number that UpdateSchnittstellenNr gives the meter.
  int eingnr;
  int stufe;
  // Virtual meters in these tests carry their kind here ("summe", "rest", "formel"), which is the
  // kind that WriteSummeRestZuO tells apart.
  std::string znr;
  std::string feld;
  // An empty place text becomes Null, and such a meter gets no place.
  std::string platz = "";
  std::string name = "";
};

Variant TextOrNull(const std::string& text) {
  return text.empty() ? Variant::Null() : Variant(text);
}

// The shipped basis database with the tables and columns the update has added by the time it
// runs these steps.
class MeterPlaceMigrationsTest : public ::testing::Test {
 protected:
  MeterPlaceMigrationsTest() {
    // AddColumn reads the table definitions of daoBasis, so the template must exist before the
    // columns are appended.
    CreateBasisTemplate(daoBasis);
    AddColumn("zaehler", "SchnittstellenNr", dbByte);
    AddColumn("vk", "LZPlzNr", dbLong);
    AddColumn("monvkkst", "TmMon", dbLong);
    // The second argument names the key column of the new table.
    db_.CreateTable("tbZaehlerPlatz", "LZPlzNr",
                    {{"ZaehlerPlatz", dbText, 40},
                     {"Name", dbText, 100},
                     {"Ort", dbText, 60},
                     {"Stufe", dbInteger},
                     {"Feld", dbText, 20},
                     {"ZPlatzFaktor", dbDouble},
                     {"Bemerkung", dbText, 250},
                     {"LfdNr", dbDouble}});
    db_.CreateTable("tbZaehlerPlatzZuOrdnung", "Nr",
                    {{"LZPlzNr", dbDouble},
                     {"lznr", dbDouble},
                     {"EinbauDat", dbDate},
                     {"AusbauDat", dbDate},
                     {"EinbauZStand", dbDouble},
                     {"AusbauZStand", dbDouble},
                     {"TmMonEinBau", dbLong},
                     {"TmMonAusBau", dbLong}});
    // counter=false because Lznr repeats here: a virtual meter has one row per part, as Parts
    // reads them.
    db_.CreateTable("SummeRestZuO", "Lznr",
                    {{"Z_Lznr", dbLong}, {"vz", dbInteger}, {"Lznr_Stufe", dbInteger}},
                    /*counter=*/false);
  }

  void AddColumn(const std::string& table, const std::string& column, int type) {
    platform::db::dao::TableDef definition = daoBasis.TableDefs().Item(table);
    // Appending to the Fields of a stored TableDef adds the column to the table itself. The size 0
    // is used for numeric types.
    definition.Fields().Append(definition.CreateField(column, type, 0));
  }

  void AddMeters(const std::vector<Meter>& meters) {
    platform::db::dao::Recordset rs = daoBasis.OpenRecordset("zaehler");
    for (const Meter& m : meters) {
      rs.AddNew();
      rs.Fields("LZNR").SetValue(Variant::Long(m.lznr));
      rs.Fields("ZQUELLE").SetValue(TextOrNull(m.quelle));
      // EINGNR and STUFE are 16-bit Integer columns, so the ints are narrowed before they are
      // stored.
      rs.Fields("EINGNR").SetValue(Variant::Integer(static_cast<int16_t>(m.eingnr)));
      rs.Fields("STUFE").SetValue(Variant::Integer(static_cast<int16_t>(m.stufe)));
      rs.Fields("ZNR").SetValue(TextOrNull(m.znr));
      rs.Fields("FELD").SetValue(TextOrNull(m.feld));
      rs.Fields("Zaehlerplatz").SetValue(TextOrNull(m.platz));
      rs.Fields("ZNAME").SetValue(TextOrNull(m.name));
      rs.Update();
    }
    rs.Close();
  }

  // The parts of one virtual meter as "Z_Lznr|vz".
  std::vector<std::string> Parts(int lznr) {
    // Sorting by Z_Lznr makes the order fixed, so tests can compare with ElementsAre.
    return db_.Rows("SELECT Z_Lznr, vz FROM SummeRestZuO WHERE Lznr = " + std::to_string(lznr) +
                    " ORDER BY Z_Lznr");
  }

  SeedTestDatabase db_;
};

TEST_F(MeterPlaceMigrationsTest, InterfaceTwoGoesToMBusAndTheUpperInputsOfTheFixedCollectors) {
  struct Case {
    std::string quelle;
    int eingnr;
    int expected;
  };
  // The cases sit on both sides of each boundary: Z7501 input 7 gives 1 and input 8 gives 2, Z9002
  // gives 1 at 127 and 2 at 128, and Z5001 gives 1 at 44 and 2 at 45. Sources that are not listed
  // (Z1234, "virtuell") give 1 even at high inputs.
  const std::vector<Case> cases = {
      {"Z7501", 7, 1},   {"Z7501", 8, 2},   {"Z3112", 8, 2},   {"Z2514", 9, 2},    {"Z9091", 7, 1},
      {"Z9002", 127, 1}, {"Z9002", 128, 2}, {"Z9001", 150, 2}, {"Z9003", 151, 1},  {"Z5001", 44, 1},
      {"Z5001", 45, 2},  {"MBus", 1, 2},    {"Z1234", 200, 1}, {"virtuell", 8, 1},
  };
  std::vector<Meter> meters;
  std::vector<std::string> expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    // Meter i+1 has level 1, ZNR "x" and FELD "A", so only quelle and eingnr differ between rows.
    // Case 2 ("Z7501", 8) expects "2|2".
    meters.push_back({static_cast<int>(i) + 1, cases[i].quelle, cases[i].eingnr, 1, "x", "A"});
    expected.push_back(std::to_string(i + 1) + "|" + std::to_string(cases[i].expected));
  }
  AddMeters(meters);
  UpdateSchnittstellenNr();
  EXPECT_THAT(db_.Rows("SELECT LZNR, SchnittstellenNr FROM zaehler ORDER BY LZNR"),
              ElementsAreArray(expected));
}

TEST_F(MeterPlaceMigrationsTest, TheTcpIpLinkIsAddedOnce) {
  UpdateModemTCPIP();
  // A second call must find the link already there and add nothing. The template holds no other
  // modem row.
  UpdateModemTCPIP();
  EXPECT_THAT(db_.Rows("SELECT ModemName FROM MODEM"), ElementsAre("TCP/IP"));
}

TEST_F(MeterPlaceMigrationsTest, MeterPlacesAreBuiltFromTheMetersAndReachTheReadings) {
  AddMeters({
      {1, "Z1", 1, 1, "1", "A", "P1", "Halle"},
      {2, "Z1", 2, 1, "2", "A", "P1", "Halle"},  // same eight values: shares the place
      {3, "Z1", 3, 1, "3", "A", "P2", "Halle"},
      {4, "Z1", 4, 1, "4", "A", "P2", "Büro"},  // same text, other name: a second place
      {5, "virtuell", 0, 1, "summe", "A", "summe", "S"},
      {6, "Z1", 5, 0, "6", "A", "P3", "Top"},         // level 0: no place
      {7, "Z1", 6, 1, "7", "A", "P4", "EVU-Takt 1"},  // no place
      {8, "Z1", 7, 1, "8", "A", "", "Ohne"},          // no place text
  });
  // Meter 1 has two tariff-5 readings. The earlier month, 187, wins: it is August 2005, counting
  // January 1990 as month 0 (15·12+7), and gives reading 40.25.
  daoBasis.Execute("INSERT INTO vk (lznr, Tarif, TmMon, z_standalt) VALUES (1, 5, 200, 50.5)");
  daoBasis.Execute("INSERT INTO vk (lznr, Tarif, TmMon, z_standalt) VALUES (1, 5, 187, 40.25)");
  // A tariff-1 reading is ignored even though its month, 100, is earlier.
  daoBasis.Execute("INSERT INTO vk (lznr, Tarif, TmMon, z_standalt) VALUES (1, 1, 100, 1)");
  // Meter 9 has no zaehler row, so this reading gets no place number.
  daoBasis.Execute("INSERT INTO vk (lznr, Tarif, TmMon, z_standalt) VALUES (9, 5, 100, 1)");

  UpdateZaehlerplatz();

  // Places are distinct by text and name: P1 appears once for meters 1 and 2, and P2 is split by
  // Halle/Büro. Meters 5 to 8 add none.
  EXPECT_THAT(db_.Rows("SELECT ZaehlerPlatz, Name FROM tbZaehlerPlatz ORDER BY ZaehlerPlatz, Name"),
              ElementsAre("P1|Halle", "P2|Büro", "P2|Halle"));
  // Meters 3 and 4 each get both P2 places.
  EXPECT_THAT(db_.Rows("SELECT lznr, Count(*) FROM tbZaehlerPlatzZuOrdnung GROUP BY lznr"),
              ElementsAre("1|1", "2|1", "3|2", "4|2"));
  EXPECT_THAT(db_.Rows("SELECT EinbauDat, EinbauZStand FROM tbZaehlerPlatzZuOrdnung "
                       "WHERE lznr = 1"),
              ElementsAre("01.08.2005|40,25"));
  // Meter 2 has no tariff-5 reading, so its install date stays Null.
  EXPECT_THAT(db_.Rows("SELECT EinbauDat FROM tbZaehlerPlatzZuOrdnung WHERE lznr = 2"),
              ElementsAre("<Null>"));
  std::vector<std::string> p1 =
      db_.Rows("SELECT LZPlzNr FROM tbZaehlerPlatz WHERE ZaehlerPlatz = 'P1'");
  ASSERT_EQ(p1.size(), 1u);
  // DISTINCT proves that all three vk rows of meter 1 carry P1's number.
  EXPECT_THAT(db_.Rows("SELECT DISTINCT LZPlzNr FROM vk WHERE lznr = 1"), ElementsAre(p1[0]));
  EXPECT_THAT(db_.Rows("SELECT LZPlzNr FROM vk WHERE lznr = 9"), ElementsAre("<Null>"));
}

TEST_F(MeterPlaceMigrationsTest, MonthIndexesOfInstallAndRemovalDates) {
  platform::db::dao::Recordset rs = daoBasis.OpenRecordset("tbZaehlerPlatzZuOrdnung");
  rs.AddNew();
  rs.Fields("lznr").SetValue(Variant(1.0));
  rs.Fields("EinbauDat").SetValue(Variant(platform::vb::DateSerial(2005, 3, 15)));
  rs.Fields("AusbauDat").SetValue(Variant(platform::vb::DateSerial(1990, 1, 20)));
  rs.Update();
  rs.Close();
  daoBasis.Execute("INSERT INTO tbZaehlerPlatzZuOrdnung (lznr) VALUES (2)");
  UpdateZaehlerPlatzTmMon();
  // 15.03.2005 gives (2005−1990)·12+2 = 182. The removal date in January 1990 gives 0, the same as
  // the empty dates of meter 2.
  EXPECT_THAT(db_.Rows("SELECT lznr, TmMonEinBau, TmMonAusBau FROM tbZaehlerPlatzZuOrdnung "
                       "ORDER BY lznr"),
              ElementsAre("1|182|0", "2|0|0"));
}

TEST_F(MeterPlaceMigrationsTest, MonthlyCostCentreRowsTakeTheMonthOfTheirPeriod) {
  daoBasis.Execute("INSERT INTO ma (ma_satznr, TmMon) VALUES (3, 240)");
  daoBasis.Execute("INSERT INTO monvkkst (masatznr) VALUES (3)");
  daoBasis.Execute("INSERT INTO monvkkst (masatznr) VALUES (4)");
  UpdateMonvkkstTmMon();
  // Row 4 has no ma period, so its TmMon stays Null.
  EXPECT_THAT(db_.Rows("SELECT masatznr, TmMon FROM monvkkst ORDER BY masatznr"),
              ElementsAre("3|240", "4|<Null>"));
}

TEST_F(MeterPlaceMigrationsTest, SumAndRestMetersGetTheMetersBelowThatExtendTheirField) {
  AddMeters({
      {100, "virtuell", 0, 1, "summe", "A"},
      {101, "Z1", 1, 2, "1", "A"},
      {102, "Z1", 2, 2, "2", "A1"},
      {103, "Z1", 3, 2, "3", "AB"},
      {104, "Z1", 4, 2, "4", "B"},
      {105, "virtuell", 0, 2, "rest", "A1"},  // a rest meter is never a part
      {106, "Z1", 5, 3, "6", "A"},            // two levels below the sum
      {107, "virtuell", 0, 2, "summe", "A1"},
      {108, "Z1", 6, 3, "8", "A1x"},
      {109, "Z1", 7, 3, "9", "a1y"},  // case does not count
      {110, "Z1", 8, 3, "10", "A2"},
      {111, "virtuell", 0, 1, "formel", "A"},
  });
  daoBasis.Execute("INSERT INTO SummeRestZuO (Lznr, Z_Lznr, vz) VALUES (111, 1, 1)");

  UpdateSummeRestZuO();

  // Sum 100 (level 1, FELD "A") takes the level-2 meters whose FELD begins with "A", including the
  // virtual sum 107. It leaves out 104 ("B"), rest meter 105 and 106 two levels down.
  EXPECT_THAT(Parts(100), ElementsAre("101|1", "102|1", "103|1", "107|1"));
  // Rest 105 (level 2, "A1") takes 102 and 107, which sit at its level with exactly "A1", with vz
  // 1. It takes 108 and 109 from level 3 with vz -1. 110 ("A2") does not extend "A1".
  EXPECT_THAT(Parts(105), ElementsAre("102|1", "107|1", "108|-1", "109|-1"));
  EXPECT_THAT(Parts(107), ElementsAre("108|1", "109|1"));
  // The "formel" meter loses its seeded row and gets none back.
  EXPECT_THAT(Parts(111), IsEmpty());
  EXPECT_THAT(db_.Rows("SELECT DISTINCT Lznr_Stufe FROM SummeRestZuO WHERE Lznr = 105"),
              ElementsAre("2"));

  std::vector<std::string> first = db_.Rows("SELECT * FROM SummeRestZuO ORDER BY Lznr, Z_Lznr");
  UpdateSummeRestZuO();
  // A second run gives the same table: rows are replaced, not added.
  EXPECT_EQ(db_.Rows("SELECT * FROM SummeRestZuO ORDER BY Lznr, Z_Lznr"), first);
}

// A field text is matched as written: an apostrophe does not break the selection and the
// wildcard characters of the database stand for themselves.
TEST_F(MeterPlaceMigrationsTest, FieldTextsWithQuotesAndWildcardsMatchLiterally) {
  AddMeters({
      {200, "virtuell", 0, 1, "summe", "O'Brien"},
      {201, "Z1", 1, 2, "1", "O'Brien 1"},
      {202, "Z1", 2, 2, "2", "OBrien"},
      {210, "virtuell", 0, 1, "summe", "H*"},
      {211, "Z1", 3, 2, "3", "H*1"},
      {212, "Z1", 4, 2, "4", "Hx"},
      {220, "virtuell", 0, 1, "rest", "K?#["},
      {221, "Z1", 5, 1, "5", "K?#["},
      {222, "Z1", 6, 1, "6", "Ka1["},
      {223, "Z1", 7, 2, "7", "K?#[2"},
      {224, "Z1", 8, 2, "8", "Kb5[2"},
      {230, "virtuell", 0, 1, "summe", "5%_"},
      {231, "Z1", 9, 2, "9", "5%_a"},
      {232, "Z1", 10, 2, "10", "5abc"},
  });
  UpdateSummeRestZuO();
  // The apostrophe is matched; "OBrien" lacks it and stays out.
  EXPECT_THAT(Parts(200), ElementsAre("201|1"));
  // "*" is matched literally, so "Hx" stays out.
  EXPECT_THAT(Parts(210), ElementsAre("211|1"));
  // 222 and 224 stay out although they differ only where "?" and "#" would match any character and
  // any digit.
  EXPECT_THAT(Parts(220), ElementsAre("221|1", "223|-1"));
  // "5abc" would match if "%" and "_" were read as wildcards.
  EXPECT_THAT(Parts(230), ElementsAre("231|1"));
}

TEST_F(MeterPlaceMigrationsTest, AMeterThatIsNoLongerVirtualKeepsItsRows) {
  // ZNR says "summe" but ZQUELLE is not "virtuell", so the meter is not rebuilt and its old row
  // survives.
  AddMeters({{300, "Z1", 1, 1, "summe", "A"}});
  daoBasis.Execute("INSERT INTO SummeRestZuO (Lznr, Z_Lznr, vz) VALUES (300, 5, 1)");
  UpdateSummeRestZuO();
  EXPECT_THAT(Parts(300), ElementsAre("5|1"));
}

}  // namespace
}  // namespace orvo
