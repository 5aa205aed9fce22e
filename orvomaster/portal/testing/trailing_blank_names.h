#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/database/testing/raw_rows.h"
#include "orvomaster/portal/databox_create.h"
#include "orvomaster/portal/meter_lookups.h"
#include "orvomaster/portal/portal_lookups.h"
#include "orvomaster/portal/read_time_bookkeeping.h"
#include "platform/db/recordset.h"

// For the portal lookup tests on both engines: blanks at the end of a name do not count, on
// either side ("S01" finds the databox "S01 " and "S01 " the databox "S01"), while blanks at its
// start do, and a name that only starts with another ("S0100") stays another name. Runs on
// adoExport with the rows of PortalFixtureRows.
namespace orvo::testing {

inline void ExpectTrailingBlanksDoNotCountForAnyLookup() {
  // Customer 1: "S0100" before "S01 ", so that a name merely starting with the search name
  // would win on the key order.
  adoExport.Execute(
      "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
      "databox_name, databox_type) VALUES (30, 1, 11, 'S0100', 3), (31, 1, 11, 'S01 ', 3), "
      "(32, 1, 11, 'T02', 3), (33, 1, 11, ' U03', 3), (34, 1, 11, 'Süd ', 3)");
  adoExport.Execute(
      "INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES "
      "(300, 30, 1), (310, 31, 1), (320, 32, 1), (330, 33, 1), (340, 34, 1)");

  struct Fall {
    std::string name;
    int32_t databox;  // 0: none
    const char* meter;
  };
  for (const Fall& f : std::vector<Fall>{{"S01", 31, "310"},
                                         {"s01  ", 31, "310"},
                                         {"S0100 ", 30, "300"},
                                         {"T02 ", 32, "320"},
                                         {"t02", 32, "320"},
                                         {" S01", 0, ""},
                                         {"U03", 0, ""},
                                         {" u03 ", 33, "330"},
                                         {"SÜD", 34, "340"},
                                         {"Sud ", 0, ""}}) {
    SCOPED_TRACE("'" + f.name + "'");
    int32_t kunde = 1;
    int32_t filiale = 0;
    EXPECT_EQ(LumioGetDatabox_ID_AusNrUName(adoExport, kunde, f.name, "001"), f.databox);
    EXPECT_EQ(LumioGetMeter_ID_AusDataboxUIoNr("001", f.name, 1), f.meter);
    int32_t box = -5;
    EXPECT_EQ(LumioGetDataboxDaten(adoExport, f.name, box, kunde, filiale), f.databox ? 0 : -1);
    EXPECT_EQ(box, f.databox ? f.databox : -5);
    // Find-or-create only where it finds: a miss would create a databox.
    if (f.databox != 0) {
      EXPECT_EQ(Lumio_Databox_SuchenOderAnlegen(adoExport, kunde, filiale, f.name, 3), f.databox);
    }
  }

  // The types and tariffs follow the same rule; an equal tariff name ("Wasser ") beats a lower
  // id that merely contains it ("Wasser kalt").
  adoExport.Execute(
      "INSERT INTO lumio_databox_types (databox_type_id, databox_type_name) VALUES "
      "(40, 'Fern '), (41, ' Nah')");
  for (const auto& [name, id] : std::vector<std::pair<std::string, int32_t>>{
           {"Fern", 40}, {"fern  ", 40}, {" Fern", -1}, {"Nah", -1}, {" nah ", 41}, {"Tolv ", 3}}) {
    SCOPED_TRACE("'" + name + "'");
    bool fehlt = false;
    EXPECT_EQ(LumioGetDataboxTyp_ID(adoExport, name, fehlt), id);
    EXPECT_EQ(fehlt, id == -1);
    if (id > 0) {
      int32_t typ = 0;
      EXPECT_EQ(Lumio_DataboxTyp_SuchenOderAnlegen(adoExport, name, typ), 2);
      EXPECT_EQ(typ, id);
    }
  }
  for (const auto& [name, id] :
       std::vector<std::pair<std::string, double>>{{"Wasser ", 3}, {"gas  ", 4}, {" Gas", 0}}) {
    EXPECT_EQ(LumioGetTarif_ID_AusName(adoExport, name), id) << "'" << name << "'";
  }
}

// The read time of the raw table "S01" reaches the databox "S01 ", and that of "T02 " the
// databox "T02"; " S01" reaches none. The raw data are a new file `raw_file` opened as rohdaten.
inline void ExpectReadTimeReachesDataboxWithTrailingBlank(const std::string& raw_file) {
  adoExport.Execute(
      "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
      "databox_name) VALUES (30, 1, 11, 'S0100'), (31, 1, 11, 'S01 '), (32, 1, 11, 'T02')");
  MakeJetFile(raw_file, {"CREATE TABLE MINMAXTM (Tabelle TEXT, DateiNr INTEGER, "
                         "MinTm INTEGER, MaxTm INTEGER)",
                         "INSERT INTO MINMAXTM VALUES ('S01', 0, 10, 1700003600)",
                         "INSERT INTO MINMAXTM VALUES ('T02 ', 0, 10, 1700007200)",
                         "INSERT INTO MINMAXTM VALUES (' S01', 0, 10, 1700010800)"});
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + raw_file);
  Lumio_Alle_TabellenMaxTmEintragen(rohdaten, adoExport, "001");
  EXPECT_EQ(RawRows(adoExport,
                    "SELECT databox_id, databox_last_successful_read FROM lumio_databoxes"
                    " WHERE databox_id >= 30 ORDER BY databox_id"),
            (std::vector<std::string>{"30|NULL", "31|1700000000", "32|1700003600"}));
}

}  // namespace orvo::testing
