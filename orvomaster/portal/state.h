#pragma once

#include "platform/db/recordset.h"

// The program-wide state of the portal synchronisation. Tests reset what they touch
// (ResetPortalState).
namespace orvo {

// The one recordset on the Mandant's online table through which every controller record of
// a station is appended; opened when the link host loads, never closed by the portal code.
inline platform::db::Recordset rsOnlineLog;

// Gives rsOnlineLog a new, closed recordset.
void ResetPortalState();

}  // namespace orvo
