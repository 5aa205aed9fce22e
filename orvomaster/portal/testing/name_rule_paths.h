#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/portal/formula_meters.h"
#include "orvomaster/portal/meter_indices.h"
#include "platform/db/recordset.h"

// For the portal lookup tests on both engines: the meter number and the virtual databox of a
// branch are names too, found by the one name rule (name_match.h) whatever the engine's
// collation says. Runs on adoExport with the rows of PortalFixtureRows.
namespace orvo::testing {

// Meter 500 of customer 1 has the number "M01 " and index 1 of type 2; meter 501 the number
// "M0100", which only starts with it, and meter 502 "Zähler 1"; customer 25 has no such meter.
inline void ExpectMeterNumberFollowsTheNameRule() {
  adoExport.Execute(
      "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_nr) "
      "VALUES (500, 1, 5, 'M01 '), (501, 1, 5, 'M0100'), (502, 1, 5, 'Zähler 1')");
  adoExport.Execute(
      "INSERT INTO lumio_meter_indices (meter_indice_id, meter_id, index_id, index_type_id) "
      "VALUES (600, 500, 1, 2), (601, 501, 1, 1), (602, 502, 1, 3)");
  struct Fall {
    int32_t customer;
    std::string number;
    int32_t meter;  // -1: none
  };
  for (const Fall& f : std::vector<Fall>{{1, "M01", 500},
                                         {1, "m01", 500},
                                         {1, "M01 ", 500},
                                         {1, "M0100", 501},
                                         {1, " M01", -1},
                                         {1, "M0", -1},
                                         {1, "ZÄHLER 1", 502},
                                         {1, "Zahler 1", -1},
                                         {25, "M01", -1}}) {
    SCOPED_TRACE("'" + f.number + "' of customer " + std::to_string(f.customer));
    uint8_t type = 9;
    EXPECT_EQ(LumioGetMeter_ID_AusMeterNr(adoExport, f.customer, f.number, type), f.meter);
    EXPECT_EQ(type, f.meter == 500 ? 2 : f.meter == 501 ? 1 : f.meter == 502 ? 3 : 9);
  }
}

// Branch 11 has the virtual databox "Virtuell ", branch 12 only " virtuell", branch 21 only
// "Virtuelle" and branch 31 only "Virtüell".
inline void ExpectVirtualDataboxFollowsTheNameRule() {
  adoExport.Execute(
      "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
      "databox_name) VALUES (40, 1, 12, ' virtuell'), (41, 1, 11, 'Virtuell '), "
      "(42, 25, 21, 'Virtuelle'), (43, 81, 31, 'Virtüell')");
  EXPECT_EQ(LumioGetVirtuellDatabox_ID(adoExport, 11), 41);
  EXPECT_EQ(LumioGetVirtuellDatabox_ID(adoExport, 12), 0);
  EXPECT_EQ(LumioGetVirtuellDatabox_ID(adoExport, 21), 0);
  EXPECT_EQ(LumioGetVirtuellDatabox_ID(adoExport, 31), 0);
}

}  // namespace orvo::testing
