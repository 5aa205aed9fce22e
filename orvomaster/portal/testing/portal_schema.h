#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"

// The portal tables of tests/data/portal_schema.sql, for the tests that need a portal on the
// private MariaDB server.
namespace orvo::testing {

// The statements of the schema file, comments left out, in file order.
std::vector<std::string> PortalSchemaStatements();

// Creates every table of the schema file on `portal` (an open connection to an empty database).
void LoadPortalSchema(platform::db::Connection& portal);

}  // namespace orvo::testing
