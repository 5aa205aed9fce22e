#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

namespace orvo {

// The per-collector export into the portal database, which the collector load calls once the
// export connection is open. It exports nothing and returns -1; the load does not read the
// result.
int32_t ADO_Tolv_Export(platform::db::Connection& export_connection, const TolvTyp& tolv);

}  // namespace orvo
