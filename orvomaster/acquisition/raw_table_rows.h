#pragma once

#include <cstdint>
#include <string>
#include <unordered_set>

#include "platform/db/recordset.h"

// The recordset a readout or import keeps open on a collector's raw table while the raw record
// store writes into it.
namespace orvo {

// Opens `recordset` on the rows of the raw table of collector `name` (rohdaten) that meet
// `condition`, an SQL condition the caller builds from numbers only. A name that cannot be a
// raw table (IsRawTableName) reaches no SQL: false, with "Ungültiger Tabellenname: <name>" in
// LetzterFehler. A failing query is false too, its error in LetzterFehler (ADO_GetRecordset).
bool OpenRawTableRows(const std::string& name, const std::string& condition,
                      platform::db::Recordset& recordset);

// The Tms of the rows of the raw table of collector `name` (rohdaten) that meet `condition`,
// asked as OpenRawTableRows asks; false (LetzterFehler) as it is.
bool RawTableTimes(const std::string& name, const std::string& condition,
                   std::unordered_set<int32_t>& times);

}  // namespace orvo
