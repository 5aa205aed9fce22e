#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace orvo {

// The number that `sql` (a "SELECT COUNT(*) ..." with "?" placeholders) gives on `connection`,
// with `werte` bound in order; 0 when it gives no row. Errors reach the caller.
int32_t AnzahlGebunden(platform::db::Connection& connection, const std::string& sql,
                       const std::vector<platform::vb::Variant>& werte);

}  // namespace orvo
