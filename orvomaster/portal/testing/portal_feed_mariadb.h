#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"

// For tests of the portal feeds on the private MariaDB server: Mandant 005's start folder with
// a raw-data database on the embedded engine (table Z8119 with input column E009) open as
// rohdaten, and the portal on the server open as adoExport with the tables of
// tests/data/portal_schema.sql: customers "005" (id 50) and "8190" (id 81), databox "Z8119"
// (id 2, customer 50) with meter 12 on input 9, databox "Z8195" (id 5, customer 81) with meter
// 77 on input 9.
namespace orvo {

class PortalFeedMariaDbTest : public platform::db::testing::MariaDbTest {
 protected:
  void SetUp() override {
    MariaDbTest::SetUp();
    if (IsSkipped() || HasFailure()) return;
    folder_ = std::make_unique<MandantStartFolder>("005");
    ResetDatabaseState();
    testing::MakeJetFile(*folder_ / "DB005/raw.mdb",
                         {"CREATE TABLE Z8119 (NR INTEGER PRIMARY KEY, TM INTEGER, "
                          "DateiNr INTEGER, MEZ INTEGER, E009 DOUBLE)"});
    rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + *folder_ / "DB005/raw.mdb");
    adoExport.SetCursorLocation(platform::db::adUseClient);
    adoExport.Open(ConnectionText());
    testing::LoadPortalSchema(adoExport);
    Portal(
        {"INSERT INTO lumio_customers (customer_id, customer_db_number) VALUES (50, '005'), "
         "(81, '8190')",
         "INSERT INTO lumio_databoxes (databox_id, databox_customer_id, databox_name, "
         "databox_connection_number) VALUES (2, 50, 'Z8119', ''), (5, 81, 'Z8195', '')",
         "INSERT INTO lumio_meters (meter_id, meter_databox_id, meter_io_nr) VALUES (12, 2, 9), "
         "(77, 5, 9)"});
  }
  void TearDown() override {
    ResetDatabaseState();
    folder_.reset();
    MariaDbTest::TearDown();
  }

  static void Portal(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) adoExport.Execute(sql);
  }
  static void Raw(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) rohdaten.Execute(sql);
  }

  std::unique_ptr<MandantStartFolder> folder_;
};

}  // namespace orvo
