/*
 * Replaces the shared rsOnlineLog with a freshly constructed appender.
 */
#include "orvomaster/portal/state.h"

namespace orvo {

void ResetPortalState() { rsOnlineLog = OnlineLogAppender(); }

}  // namespace orvo
