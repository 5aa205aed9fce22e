#pragma once

#include <string>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The export of a query result as a file in ADO's XML rowset format.
namespace orvo {

// Saves the result of `sql` (run as it stands, no engine adaptation) to the stored path
// `path`. The file is written under a temporary name beside the target and renamed over it
// when complete, so a failure leaves an older file at the path as it was.
// Result: 0 when saved and `with_count` equals False; the number of rows (Long) when saved
// and `with_count` is anything else; Empty when the connection is not open; -99 (Integer)
// after a failure, with LetzterFehler, a beep and the line
// "Fehler in ADO_DB_SQL_Export_Nach_XML : <text>" in the daily log (and, while AdminLog is on,
// "FEHLER in ADO_DB_SQL_Export_Nach_XML <text>").
platform::vb::Variant ADO_DB_SQL_Export_Nach_XML(platform::db::Connection& connection,
                                                 const std::string& path, const std::string& sql,
                                                 const platform::vb::Variant& with_count);

}  // namespace orvo
