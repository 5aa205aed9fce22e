#pragma once

#include <cstdint>

#include "platform/vb/vb_date.h"

namespace platform::ui {
class FlexGrid;
}

// The raw counter values of a collector's meters at one time point, as the list of readings
// by date shows them: one column per time point beside the meter rows.
namespace orvo {

// The raw rows looked at for time point `dt` (its Tm without the summer-time hour): the 900
// seconds from 449 s before to 450 s after it.
struct ZeitpunktFenster {
  int32_t von = 0;
  int32_t bis = 0;
};
ZeitpunktFenster FensterUm(platform::vb::VbDate dt);

// Adds one column to `liste`, headed with `dt` as text, and fills it for every meter row from
// the first raw row of `roh` (the raw table's rows of the window, its column names in row 0):
// the value column of the row's input, found by its name (column 0 holds the input number;
// input n is the column "E" and n in three digits, input 0 the column DT). A negative value v shows
// as 2147483647 - v (-1 as 2147483648). Rows with an input number above 150 are skipped. Without a
// raw row the column keeps only its header; a raw grid that lacks an input's column ends the
// filling there.
void RohwerteSpalteEintragen(const platform::ui::FlexGrid& roh, platform::ui::FlexGrid& liste,
                             platform::vb::VbDate dt);

}  // namespace orvo
