#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The restart correction of a central station's raw table: after a restart the counters of
// inputs 1 to 8 start again from zero, so every row after the restart point gets the reading
// of the last row before it added. The rows around the restart are shown in a grid whose
// columns are the raw table's, headed by their names (input c under "E00c"); row 1 is the
// last row before the restart, row 2 the first after it.
namespace orvo {

// The comparison report of the eight inputs whose reading did not drop from row 1 to row 2
// (header line, then "c TAB alt TAB neu = diff" per input) and their count in `anzahl`.
std::string NeustartVergleich(const platform::ui::FlexGrid& grid, int32_t& anzahl);

// The correction statement for raw table `quoted` on `engine`: E001 to E008 of every row of
// memory file 0 after `vonTm` raised by the row-1 values (written with "."). Engine 1 writes
// the Jet form with brackets, engine 5 plain column names. False, `sql` empty and the reason
// in LetzterFehler, when the grid has fewer than two rows or eight inputs.
bool NeustartKorrekturSql(int16_t engine, const std::string& quoted,
                          const platform::ui::FlexGrid& grid, int32_t vonTm, std::string& sql);

// The name of the backup table of raw table `name`.
std::string SicherungsName(const std::string& name);

// Copies raw table `name` into its backup table (CREATE TABLE ... AS SELECT), first dropping
// an existing backup when `ersetzen` is set. False with LetzterFehler when a statement fails.
bool RohtabelleSichern(platform::db::Connection& rohdaten, const std::string& name, bool ersetzen);

}  // namespace orvo
