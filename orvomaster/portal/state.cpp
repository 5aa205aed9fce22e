#include "orvomaster/portal/state.h"

namespace orvo {

void ResetPortalState() { rsOnlineLog = platform::db::Recordset(); }

}  // namespace orvo
