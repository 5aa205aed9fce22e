#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/portal/online_log.h"
#include "platform/db/connection.h"

// The Mandant's table of station controller records in the portal database,
// "Lumio_Online_" followed by the Mandant text: its creation and extension, and the shared
// appender the records go through.
namespace orvo {

// Creates the online table of `mandant` on `connection` for `engine_type`, with the key Nr
// and the columns of its first group, or, when it exists already, adds the columns of the
// second group that it lacks. A column that is there is never changed or dropped.
// Results: 1 created, 0 it existed, -1 empty Mandant text (nothing sent), -2 neither created
// nor found (LetzterFehler from the creation), -99 an error (its text in LetzterFehler).
int16_t LumioOnlineTabelleAnlegen(platform::db::Connection& connection, const std::string& mandant,
                                  int16_t& engine_type);

// Opens `appender` afresh on the online table of MandantNr (rsOnlineLog). Engine type 0 is
// taken as 5 and written back. 0 open; -1 not open: engine types other than 1 and 5 are not
// served, and a table that cannot be read leaves its error's text in LetzterFehler and, with
// "AdminLog" on the command line, in the daily log.
int16_t LumioConnectOnlineTabelle_rsOnlineLog(platform::db::Connection& connection,
                                              OnlineLogAppender& appender, int16_t& engine_type);

}  // namespace orvo
