#pragma once

#include "orvomaster/devices/tolv_typ.h"

namespace platform::ui {
class FlexGrid;
}

// The memory-file table of a collector record, field by field, for a look at what the record
// holds about each file.
namespace orvo {

// Fills `grid` with 12 columns: the header row "HS_DName [Dateinr]" to "HS_PosVonTm" and one
// row per memory file 0 to HS_AnzDateien - 1 (name with its index in brackets, counts,
// columns, commands, the last read position with its time as text, and the oldest position
// with its bare Tm). Column widths fit the texts.
void Tolv_HS_DateiInfoAnzeigen(platform::ui::FlexGrid& grid, const TolvTyp& record);

}  // namespace orvo
