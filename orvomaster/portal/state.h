#pragma once

#include "orvomaster/portal/online_log.h"

// The program-wide state of the portal synchronisation. Tests reset what they touch
// (ResetPortalState).
namespace orvo {

// The one appender on the Mandant's online table through which every controller record of a
// station is appended; opened when the link host loads, never closed by the portal code.
inline OnlineLogAppender rsOnlineLog;

// Gives rsOnlineLog a new, closed appender.
void ResetPortalState();

}  // namespace orvo
