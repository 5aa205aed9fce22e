#include "orvomaster/database/schema/seed_modbus_devices.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/database/schema/testing/seed_test_database.h"
#include "platform/vb/error.h"
#include "platform/vb/error_testing.h"

namespace orvo {
namespace {

using platform::db::dbLong;
using platform::db::dbText;
using platform::vb::ErrorOf;
using ::testing::ElementsAre;

// The three tables as the schema update creates them.
class SeedModbusDevicesTest : public ::testing::Test {
 protected:
  SeedModbusDevicesTest() {
    db_.CreateTable("ModBusGeraeteListe", "LNr",
                    {{"Typ", dbText, 50},
                     {"Version", dbText, 30},
                     {"Firmware", dbText, 30},
                     {"Bemerkung", dbText, 255}});
    db_.CreateTable("ModBusGeraeteRegister", "Nr",
                    {{"Typ", dbLong},
                     {"Register", dbLong},
                     {"Variable", dbText, 30},
                     {"Einheit", dbText, 30},
                     {"VarTypNr", dbLong}});
    db_.CreateTable("ModBusVarTypen", "Nr",
                    {{"VarTyp", dbText, 50}, {"VarNr", dbLong}, {"Bemerkung", dbText, 255}});
  }

  SeedTestDatabase db_;
};

TEST_F(SeedModbusDevicesTest, ANewDatabaseHoldsTheThreeDeviceTypesAndTheirRegisters) {
  WriteModBusGeraeteListe();
  WriteModBusGeraeteRegister();
  WriteModBusVarTypen();

  EXPECT_THAT(db_.Rows("SELECT LNr, Typ, Version, Firmware, Bemerkung FROM ModBusGeraeteListe"),
              ElementsAre("1|IEM3155|||", "2|Prodata2|||", "3|M-7024|||"));
  EXPECT_THAT(db_.Rows("SELECT Nr, VarNr, VarTyp, Bemerkung FROM ModBusVarTypen"),
              ElementsAre("1|1|CHAR|<Null>", "2|2|BYTE|<Null>", "3|3|USHORT|<Null>",
                          "4|4|INT|<Null>", "5|5|INT64|<Null>", "6|6|FLOAT32|<Null>"));

  EXPECT_EQ(db_.Count("ModBusGeraeteRegister"), 37);
  EXPECT_THAT(db_.Rows("SELECT Typ, Count(*) FROM ModBusGeraeteRegister GROUP BY Typ"),
              ElementsAre("1|3", "2|30", "3|4"));
  // Key|Typ|Register|Variable|Einheit|VarTypNr of chosen rows: the first, ninth, tenth and
  // last Prodata2 counters, its first and last states, the IEM3155 rows and one analog input.
  EXPECT_THAT(
      db_.Rows("SELECT Nr, Typ, Register, Variable, Einheit, VarTypNr FROM ModBusGeraeteRegister "
               "WHERE Nr IN (1, 2, 9, 10, 15, 16, 30, 31, 32, 33, 36, 37)"),
      ElementsAre("1|2|2000|E1|Imp|5", "2|2|2004|E2|Imp|5", "9|2|2032|E9|Imp|5",
                  "10|2|2036|E10|Imp|5", "15|2|2056|E15|Imp|5", "16|2|4926|E1|On/Off|3",
                  "30|2|4940|E15|On/Off|3", "31|1|3204|Bezug Gesamt|Wh|5",
                  "32|1|3208|Lieferung Gesamt|Wh|5", "33|1|3558|Impuls|Imp|5",
                  "36|3|3|Analog 3|mA|3", "37|3|4|Analog 4|mA|3"));
}

// Registers refer to the keys found by name, whatever they are.
TEST_F(SeedModbusDevicesTest, RegistersTakeTheKeysOfTheDeviceTypesFound) {
  daoBasis.Execute("INSERT INTO ModBusGeraeteListe (LNr, Typ) VALUES (40, 'M-7024')");
  daoBasis.Execute("INSERT INTO ModBusGeraeteListe (LNr, Typ) VALUES (41, 'IEM3155')");
  daoBasis.Execute("INSERT INTO ModBusGeraeteListe (LNr, Typ) VALUES (42, 'Prodata2')");
  WriteModBusGeraeteRegister();
  EXPECT_THAT(db_.Rows("SELECT Typ, Count(*) FROM ModBusGeraeteRegister GROUP BY Typ"),
              ElementsAre("40|4", "41|3", "42|30"));
}

// A device type that is not listed ends the seeder before its first row: without "Prodata2"
// nothing is written; without "M-7024" the rows of the two types before it stay.
TEST_F(SeedModbusDevicesTest, AMissingDeviceTypeEndsTheRegisterSeeder) {
  daoBasis.Execute("INSERT INTO ModBusGeraeteListe (Typ) VALUES ('IEM3155')");
  EXPECT_EQ(ErrorOf([] { WriteModBusGeraeteRegister(); }), platform::vb::kErrTypeMismatch);
  EXPECT_EQ(db_.Count("ModBusGeraeteRegister"), 0);

  daoBasis.Execute("INSERT INTO ModBusGeraeteListe (Typ) VALUES ('Prodata2')");
  EXPECT_EQ(ErrorOf([] { WriteModBusGeraeteRegister(); }), platform::vb::kErrTypeMismatch);
  EXPECT_EQ(db_.Count("ModBusGeraeteRegister"), 33);
}

}  // namespace
}  // namespace orvo
