#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/connection_test_support.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"

// For tests of the portal feeds on the embedded engine: Mandant 005's start folder with a
// raw-data database (table Z8195 with the pressure column E009 and the flag f) open as
// rohdaten, and a portal database open as adoExport: customers 5 (id 50) and 8190 (id 81),
// databox "Z8195" (id 5, customer 8190) with meter 77 on input 9, and the readings tables of
// both customers with a unique key per meter, index and tm.
namespace orvo {

class PortalFeedBasis : public MandantStartFolder {
 public:
  PortalFeedBasis() : MandantStartFolder("005") {
    ResetDatabaseState();
    testing::MakeJetFile(*this / "DB005/raw.mdb",
                         {"CREATE TABLE Z8195 (NR INTEGER PRIMARY KEY, TM INTEGER, DT TEXT, "
                          "DateiNr INTEGER, MEZ INTEGER, E009 DOUBLE, f INTEGER)"});
    const std::string readings =
        " (meter_id INTEGER, index_id INTEGER, tm INTEGER, value DOUBLE, "
        "UNIQUE (meter_id, index_id, tm))";
    testing::MakeJetFile(
        *this / "DB005/portal.mdb",
        {"CREATE TABLE lumio_customers (customer_id INTEGER, customer_db_number INTEGER)",
         "CREATE TABLE lumio_databoxes (databox_id INTEGER, databox_customer_id INTEGER, "
         "databox_name TEXT, databox_connection_number TEXT)",
         "CREATE TABLE lumio_meters (meter_id INTEGER, meter_databox_id INTEGER, "
         "meter_io_nr INTEGER)",
         "CREATE TABLE lumio_meter_readings_005" + readings,
         "CREATE TABLE lumio_meter_readings_8190" + readings,
         "INSERT INTO lumio_customers VALUES (50, 5)",
         "INSERT INTO lumio_customers VALUES (81, 8190)",
         "INSERT INTO lumio_databoxes VALUES (5, 81, 'Z8195', '')",
         "INSERT INTO lumio_meters VALUES (77, 5, 9)"});
    rohdaten.Open(Jet(*this / "DB005/raw.mdb"));
    adoExport.Open(Jet(*this / "DB005/portal.mdb"));
  }
  ~PortalFeedBasis() { ResetDatabaseState(); }

  static std::string Jet(const std::string& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file;
  }

  // Statements on the portal and on the raw data.
  static void Portal(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) adoExport.Execute(sql);
  }
  static void Raw(std::initializer_list<std::string> statements) {
    for (const std::string& sql : statements) rohdaten.Execute(sql);
  }
};

}  // namespace orvo
