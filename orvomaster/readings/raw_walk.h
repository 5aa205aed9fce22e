#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "orvomaster/devices/status_label.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

// The walk over one input's raw rows that the readings importers share: which rows, the
// running reading derived from them, and the cancel requests they poll.
namespace orvo {

// The running values carried from raw row to raw row.
struct RunningReading {
  double reading = 0;   // the meter reading after the row
  double interval = 0;  // the consumption (or the raw value) of the row
};

// How raw values become readings for one importer.
struct ValueRules {
  bool absolute = false;     // the values are readings (else pulses that add up)
  bool temperature = false;  // the tariff's unit is "°C": the interval is the value itself
  bool keep_on_not_positive = false;  // a reading of 0 or below leaves the running reading
};

// Applies one raw value (not Null) to the running values.
void ApplyRawValue(const platform::vb::Variant& value, const ValueRules& rules,
                   RunningReading& running);

// True when the running walk is asked to stop: the status label says "Abbrechen" or
// "AbbrechenAlle", or AbbruchAlle is "AbbrechenAlle".
bool WalkStopRequested(const StatusLabel& label);

// OpenBoundQuery with a client-side cursor, so that the recordset knows its record count
// before the first row is read. The connection's cursor location is restored.
bool OpenCountedQuery(platform::db::Connection& connection, platform::db::Recordset& recordset,
                      const std::string& sql, const std::vector<platform::vb::Variant>& values,
                      int32_t row_limit = 0);

// The rows of one walk: raw table, value columns (the input's first), the rows newer than
// `after_tm` of memory file `datei_nr`, and with `until_tm` above 0 not later than it.
struct RawWalkRows {
  std::string table;
  std::vector<std::string> columns;
  int32_t after_tm = 0;
  int32_t datei_nr = 0;
  int32_t until_tm = 0;
};

// Opens the rows on `source`; False when the query cannot be opened (logged, LetzterFehler).
bool OpenRawWalk(platform::db::Connection& source, const RawWalkRows& rows,
                 platform::db::Recordset& recordset);

// Walks the open rows: per row the status label shows `progress` + ". Satz " + count + " von "
// + total, the value of the first column is applied (a Null leaves the running values),
// and rows with tm = Tm - 3600 above 0 go to `write` with tm and its "yyyy-mm-dd hh:nn:ss"
// text. `write` returns False for a rejected row (the walk then ends, the reason in
// LetzterFehler) and sets `counted` False for a row it skipped. Returns the rows written, or
// -4 after a rejection.
int32_t WalkRawRows(
    platform::db::Recordset& recordset, const std::string& column, const ValueRules& rules,
    RunningReading& running, StatusLabel& label, const std::string& progress,
    const std::function<bool(int32_t tm, const std::string& dt, bool& counted)>& write);

}  // namespace orvo
