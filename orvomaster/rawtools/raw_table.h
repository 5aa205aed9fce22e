#pragma once

#include <string>

#include "platform/db/connection.h"

// The one way the raw-data tools name a collector's raw table in a statement of their own: the
// collector's name (outside input: it comes from the collector list) is checked against the
// tables the raw-data database holds and quoted for its engine, so that no name reaches SQL
// unchecked and a missing table is told apart from a failing statement.
namespace orvo {

// True with `quoted` the name of collector `name`'s raw table quoted for the engine of
// `connection`, when `name` is a plain table name (letters, digits, "_", "-") and the
// connection lists a table of that name. False otherwise, `quoted` emptied and the reason in
// LetzterFehler ("Keine Rohdatentabelle : " and the name).
bool RohtabelleAufloesen(platform::db::Connection& connection, const std::string& name,
                         std::string& quoted);

}  // namespace orvo
