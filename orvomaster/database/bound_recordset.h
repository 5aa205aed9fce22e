#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

// Queries whose outside values (meter numbers, source names, texts) reach the engine only as
// bound parameters, the text adapted to the connection's engine as ADO_GetRecordset adapts it.
namespace orvo {

// Opens `sql` with "?" placeholders filled in order from `values` on `connection`, after
// AdaptSqlToEngine with the connection's engine type and `row_limit`. The recordset is
// read-only and stands on its first row. False on failure: LetzterFehler holds the error
// text and the daily log the line "ADO_GetRecordset User=<AktBenutzer>  <text> sql = <sql>".
bool OpenBoundRecordset(platform::db::Connection& connection, platform::db::Recordset& recordset,
                        const std::string& sql, const std::vector<platform::vb::Variant>& values,
                        int16_t row_limit = 0);

}  // namespace orvo
