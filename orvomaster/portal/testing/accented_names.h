#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/portal/databox_create.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/portal_lookups.h"
#include "platform/db/recordset.h"

// For the portal lookup tests on both engines: names that differ only by an accent ("Sud" and
// "Süd") are two names for every lookup, and names that differ only by letter case are one,
// whatever the engine's collation says. Runs on adoExport with the rows of PortalFixtureRows.
namespace orvo::testing {

inline void ExpectEveryLookupOfANameFindsOneRow() {
  // Customer 1 has the databox "Sud" (id 20, type 3, meter 200 on input 1) and a type "Sud".
  adoExport.Execute(
      "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
      "databox_name, databox_type) VALUES (20, 1, 11, 'Sud', 3)");
  adoExport.Execute(
      "INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES (200, 20, 1)");
  adoExport.Execute(
      "INSERT INTO lumio_databox_types (databox_type_id, databox_type_name) VALUES (40, 'Sud')");

  // Find-or-create of "Süd" makes a databox of its own and then finds it.
  int32_t customer = 1;
  int32_t branch = 0;
  ASSERT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, customer, branch, "Süd", 3), 0);
  const int32_t sued =
      static_cast<int32_t>(Lumio_Databox_SuchenOderAnlegen(adoExport, customer, branch, "Süd", 3));
  ASSERT_GT(sued, 20);
  adoExport.Execute(
      "INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES "
      "(210, " +
      std::to_string(sued) + ", 1)");

  struct Fall {
    std::string name;
    int32_t databox;
    const char* meter;
  };
  for (const Fall& f : std::vector<Fall>{
           {"Sud", 20, "200"}, {"sUD", 20, "200"}, {"Süd", sued, "210"}, {"SÜD", sued, "210"}}) {
    SCOPED_TRACE(f.name);
    int32_t kunde = 1;
    int32_t filiale = 0;
    EXPECT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, kunde, filiale, f.name, 3), f.databox);
    EXPECT_EQ(LumioGetDatabox_ID_AusNrUName(adoExport, kunde, f.name, "001"), f.databox);
    int32_t box = 0;
    EXPECT_EQ(LumioGetDataboxDaten(adoExport, f.name, box, kunde, filiale), 0);
    EXPECT_EQ(box, f.databox);
    int32_t ohne_kunde = 0;
    EXPECT_EQ(LumioGetDataboxDaten(adoExport, f.name, box, ohne_kunde, filiale), 0);
    EXPECT_EQ(box, f.databox);
    EXPECT_EQ(LumioGetMeter_ID_AusDataboxUIoNr("001", f.name, 1), f.meter);
  }

  // Types alike: "Süd" is created beside "Sud" and then found by both lookups.
  int32_t typ = -5;
  ASSERT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "Süd", typ), 1);
  ASSERT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "Süd", typ), 2);
  EXPECT_GT(typ, 40);
  bool fehlt = false;
  EXPECT_EQ(LumioGetDataboxTyp_ID(adoExport, "süd", fehlt), typ);
  EXPECT_EQ(LumioGetDataboxTyp_ID(adoExport, "SUD", fehlt), 40);
  EXPECT_FALSE(fehlt);
  int32_t sud_typ = 0;
  EXPECT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, "sud", sud_typ), 2);
  EXPECT_EQ(sud_typ, 40);
}

}  // namespace orvo::testing
