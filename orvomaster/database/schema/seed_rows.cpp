/*
 * Adds one row to an open recordset: AddNew, then each named column's value, then Update.
 */
#include "orvomaster/database/schema/seed_rows.h"

namespace orvo {

void AddSeedRow(platform::db::dao::Recordset& rs, std::initializer_list<SeedValue> values) {
  rs.AddNew();
  for (const SeedValue& value : values) rs.Fields(value.first).SetValue(value.second);
  rs.Update();
}

}  // namespace orvo
