#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/portal/portal_list_grids.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

// For the meter list tests on both engines: the meters of a databox are listed for the names
// that are its name by the one name rule (name_match.h), of the customer whose number is
// given, and the rows are the same whatever the engine's collation says. Runs on adoExport
// with the rows of PortalFixtureRows.
namespace orvo::testing {

// The meter ids (column 5) of the listed rows, in grid order.
inline std::vector<std::string> ListedMeters(const platform::ui::FlexGrid& grid) {
  std::vector<std::string> meters;
  for (int32_t row = 1; row < grid.Rows(); ++row) {
    if (!grid.TextMatrix(row, 5).empty()) meters.push_back(grid.TextMatrix(row, 5));
  }
  return meters;
}

// Customer "001" has the databoxes "S01 " (meters 310 and 311), "Süd " (340) and "S0100"
// (300); customer "2500" has a databox "S01" (350).
inline void ExpectMeterListFollowsTheNameRule() {
  adoExport.Execute(
      "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
      "databox_name) VALUES (30, 1, 11, 'S0100'), (31, 1, 11, 'S01 '), (34, 1, 11, 'Süd '), "
      "(35, 25, 21, 'S01')");
  adoExport.Execute(
      "INSERT INTO lumio_meters (meter_id, meter_customer_id, meter_databox_id, meter_io_nr, "
      "meter_lznr) VALUES (300, 1, 30, 1, 1), (310, 1, 31, 1, 2), (311, 1, 31, 2, 3), "
      "(340, 1, 34, 1, 4), (350, 25, 35, 1, 5)");
  using Meters = std::vector<std::string>;
  struct Fall {
    std::string customer;
    std::string name;
    Meters meters;
  };
  for (const Fall& f : std::vector<Fall>{{"001", "S01", {"310", "311"}},
                                         {"001", "s01", {"310", "311"}},
                                         {"1", "S01  ", {"310", "311"}},
                                         {"001", " S01", {}},
                                         {"001", "Sud ", {}},
                                         {"001", "SÜD", {"340"}},
                                         {"001", "S0100", {"300"}},
                                         {"2500", "S01", {"350"}},
                                         {"777", "S01", {}},
                                         {"001", "", {"310", "311", "300", "340"}}}) {
    SCOPED_TRACE("'" + f.name + "' of customer " + f.customer);
    platform::ui::FlexGrid grid;
    Lumio_DataboxMeterListeInGrid(adoExport, f.customer, f.name, grid);
    EXPECT_EQ(ListedMeters(grid), f.meters);
    EXPECT_EQ(grid.Cols(), 9);
    EXPECT_EQ(grid.TextMatrix(0, 1), "databox_name");
    EXPECT_EQ(grid.TextMatrix(0, 6), "Tm");
  }
}

}  // namespace orvo::testing
