#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/ado_enums.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"

// For tests of the portal code on the private MariaDB server: Mandant 001's start folder and
// the portal open as adoExport with the tables of tests/data/portal_schema.sql and these rows:
//  - customers "001" (id 1), "2500" (id 25) and "8190" (id 81); branches 11 and 12 of
//    customer 1 (11 returned first), 21 of customer 25, 31 of customer 81;
//  - databox types 1 "VBZ", 2 "M-Bus", 3 "Tolv";
//  - tariffs 1 "Strom", 2 "Wasser kalt", 3 "Wasser", 4 "Gas" (units 10+id and 20+id, colour
//    "#00000" and the id);
//  - databoxes of customer 1: 3 "Z2519", 5 "Z25", 8 "Halle 10", 9 "Halle 11"; of customer 25:
//    7 "Z25".
namespace orvo {

class PortalMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("001");
    ResetDatabaseState();
    adoExport.SetCursorLocation(platform::db::adUseClient);
    adoExport.Open(ConnectionText());
    testing::LoadPortalSchema(adoExport);
    Portal(
        {"INSERT INTO lumio_customers (customer_id, customer_name, customer_db_number) VALUES "
         "(1, 'Stadtwerke', '001'), (25, 'Formel', '2500'), (81, 'Druck', '8190')",
         "INSERT INTO lumio_branches (branch_id, branch_customer_id, branch_name) VALUES "
         "(11, 1, 'Nord'), (12, 1, 'Sued'), (21, 25, 'Mitte'), (31, 81, 'West')",
         "INSERT INTO lumio_databox_types (databox_type_id, databox_type_name) VALUES "
         "(1, 'VBZ'), (2, 'M-Bus'), (3, 'Tolv')",
         "INSERT INTO lumio_meter_tariffs VALUES (1, 'Strom', 11, 21, '#000001'), "
         "(2, 'Wasser kalt', 12, 22, '#000002'), (3, 'Wasser', 13, 23, '#000003'), "
         "(4, 'Gas', 14, 24, '#000004')",
         "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_branch_id, "
         "databox_name) VALUES (3, 1, 11, 'Z2519'), (5, 1, 12, 'Z25'), (8, 1, 11, 'Halle 10'), "
         "(9, 1, 11, 'Halle 11'), (7, 25, 21, 'Z25')"});
  }
  void TearDown() override {
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  static void Portal(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) adoExport.Execute(sql);
  }
  std::string Log() const { return folder_->Log(); }

  std::unique_ptr<MandantStartFolder> folder_;
};

}  // namespace orvo
