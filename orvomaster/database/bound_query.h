#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

// Queries whose values from outside (names, numbers) are bound as parameters, adapted to the
// connection's engine the way ADO_GetRecordset adapts a text.
namespace orvo {

// Opens `sql` with "?" placeholders filled from `values` on `connection`, after adapting it
// to the connection's engine (AdaptSqlToEngine with `row_limit`). The recordset is read-only
// and stands on its first row. False on failure: LetzterFehler holds the error text and the
// daily log the line ADO_GetRecordset writes for a failed open.
bool OpenBoundQuery(platform::db::Connection& connection, platform::db::Recordset& recordset,
                    const std::string& sql, const std::vector<platform::vb::Variant>& values,
                    int32_t row_limit = 0);

}  // namespace orvo
