#pragma once

#include "platform/db/connection.h"
#include "platform/db/dao_recordset.h"
#include "platform/db/recordset.h"

// Closing a recordset on an exit path: one that is already closed, or never opened, is left
// alone, and an error while closing is passed over, so the error that led here stays the one
// reported.
namespace orvo {

void CloseQuietly(platform::db::Recordset& recordset);
void CloseQuietly(platform::db::dao::Recordset& recordset);

// Rolling back an open transaction on an exit path: an error while rolling back is passed over
// for the same reason.
void RollbackQuietly(platform::db::Connection& connection);

}  // namespace orvo
