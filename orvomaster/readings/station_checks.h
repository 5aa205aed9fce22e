#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// What the checks and repairs of the two central stations Z2519 and Z2520 share: where their
// checks start, the station table names as the engine reads them, and steps whose failure
// is only kept in LetzterFehler. Their bound statements run through the portal's ExecuteBound.
namespace orvo {

// The Tm of 1.1.2023 00:00 (no summer-time correction): rows up to it are never checked
// unless the caller names an earlier start.
inline constexpr int32_t kStationCheckStart = 1672531200;

// A station table name (checked as a raw-table name; raises 5 when it is none) quoted for
// the connection's engine.
std::string QuotedStationTable(const platform::db::Connection& connection,
                               const std::string& table);

// Runs `step`; an error is passed over with its text in LetzterFehler. False when it failed.
bool Quietly(const std::function<void()>& step);

}  // namespace orvo
