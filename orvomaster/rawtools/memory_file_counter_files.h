#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"

class QLabel;

namespace platform::ui {
class FlexGrid;
}

// Memory-file records shown in the content grid written into the 15-minute value files of the
// collector's inputs ("Hauptspeicher_Datei In_RB_Lesen").
namespace orvo {

// Writes the records of `grid` (from row 1: column 2 the record's Tm, columns 3 to n + 2 the
// values of inputs 1 to n, n the input count of `record`) into the 15-minute files of the
// station "S" + node address under DatenPath, with the values written as rises. A collector
// never read (last-read time 0) takes the first record's Tm as its last-read time; the files
// are first prepared and filled up to that time (Tolv_GetFromDate). Every grid row is written,
// however many the grid holds. Nothing happens when the grid has no rows. The result of the
// writer (0 done); failures are logged by the steps themselves.
int32_t HauptspeicherInRBLesen(TolvTyp& record, const platform::ui::FlexGrid& grid,
                               StatusLabel& status, QLabel* statusLabel);

}  // namespace orvo
