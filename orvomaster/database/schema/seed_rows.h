#pragma once

#include <initializer_list>
#include <string_view>
#include <utility>

#include "platform/db/dao_recordset.h"
#include "platform/vb/variant.h"

// The one step every seeder of the basis database repeats: add a row to an open dynaset,
// set some of its columns by name and store it. The values travel through the recordset,
// never through SQL text.
namespace orvo {

// One column of a seeded row: the column's name and its value.
using SeedValue = std::pair<std::string_view, platform::vb::Variant>;

// Adds a row with the given columns and stores it. The columns not named keep the
// database's defaults (autoincrement keys are numbered by the database). An error leaves the
// row unstored (it goes with the recordset) and reaches the caller.
void AddSeedRow(platform::db::dao::Recordset& rs, std::initializer_list<SeedValue> values);

}  // namespace orvo
