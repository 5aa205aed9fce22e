#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// Statements of the portal code that change rows, with the values from outside bound to
// their "?" placeholders instead of written into the text.
namespace orvo {

// Runs `sql` on `connection` with `values` bound in order; the number of rows it changed.
// Errors (platform::db::AdoError) reach the caller.
int32_t ExecuteBound(platform::db::Connection& connection, const std::string& sql,
                     const std::vector<platform::vb::Variant>& values);

// The key the engine gave the row that the last INSERT on `connection` added (MySQL's
// LAST_INSERT_ID(), SQLite's rowid).
int32_t LastInsertId(platform::db::Connection& connection);

// The quoted name of the portal readings table of customer number `customer` on the
// connection's engine ("lumio_meter_readings_" + the number). An empty text when the number
// is not a plain name (letters, digits, "_", "-"), so that nothing else reaches SQL.
std::string PortalReadingsTable(const platform::db::Connection& connection,
                                const std::string& customer);

}  // namespace orvo
