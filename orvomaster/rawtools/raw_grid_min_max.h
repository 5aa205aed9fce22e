#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// "Min Max angezeigt entfernen" and "SummenBerechnen" on the period of the raw grid: the
// readings of an input below its first shown reading or above its last shown reading set to 0
// in the raw table, and four summary rows appended to the grid.
namespace orvo {

// The two statements of input k as the operator reads them (L, then H), from the grid's first
// and last row, in table `tabelle` (quoted).
std::string MinMaxSql(const platform::ui::FlexGrid& grid, const std::string& tabelle, int32_t k,
                      bool hoch);

// Runs L and H of each input of `eingaenge` that the table has, in one transaction, with the
// NR bounds, the file and the values bound. Inputs whose last shown reading is 0 or empty are
// skipped. Refused (false, reason in LetzterFehler) when row 1 or the last row has no NR; an
// error rolls back (false). `letzte` gets the text of the last statement run ("" for none).
bool MinMaxEntfernen(platform::db::Connection& rohdaten, const platform::ui::FlexGrid& grid,
                     const std::string& sammler, const std::vector<int32_t>& eingaenge,
                     std::string& letzte);

// Appends the sum row (per column from 5 the sum of the numeric cells, "#,###.00"), the
// consumption (sum × factor ÷ pulse value of the input; empty for a pulse value of 0), the
// factor "/" pulse value and the meter number, labelled in column 4; scrolls to the sum row.
void SummenBerechnen(platform::ui::FlexGrid& grid, const TolvTyp& sammler);

}  // namespace orvo
