#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"

// The portal tables of tests/data/portal_schema.sql, for the tests that need a portal on the
// private MariaDB server or on the embedded engine.
namespace orvo::testing {

// The statements of the schema file, comments left out, in file order.
std::vector<std::string> PortalSchemaStatements();

// Creates every table of the schema file on `portal` (an open connection to an empty database).
void LoadPortalSchema(platform::db::Connection& portal);

// The statements of the schema file in the Jet SQL of the embedded engine: the same tables,
// the keys as COUNTER columns, "CREATE TABLE a LIKE b" written out, no server options.
std::vector<std::string> EmbeddedPortalSchemaStatements();

// Creates every table of the schema file on `portal`, an open connection of the embedded engine
// (engine type 1) to an empty database.
void LoadEmbeddedPortalSchema(platform::db::Connection& portal);

// The rows the portal fixtures start with, on either engine:
//  - customers "001" (id 1), "2500" (id 25) and "8190" (id 81); branches 11 and 12 of
//    customer 1 (11 returned first), 21 of customer 25, 31 of customer 81;
//  - databox types 1 "VBZ", 2 "M-Bus", 3 "Tolv";
//  - tariffs 1 "Strom", 2 "Wasser kalt", 3 "Wasser", 4 "Gas" (units 10+id and 20+id, colour
//    "#00000" and the id);
//  - databoxes of customer 1: 3 "Z2519", 5 "Z25", 8 "Halle 10", 9 "Halle 11"; of customer 25:
//    7 "Z25".
std::vector<std::string> PortalFixtureRows();

// Indexes the portal's columns as its server does: the databoxes by customer and by name, the
// meters by databox and input. Works on either engine.
void CreateServerIndexes(platform::db::Connection& portal);

}  // namespace orvo::testing
