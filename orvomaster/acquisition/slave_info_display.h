#pragma once

#include "orvomaster/devices/tolv_typ.h"

class QWidget;

namespace platform::ui {
class FlexGrid;
}

// What is known of one collector, shown as a list of labels and values in the main window's
// slave-info grid: its configuration and the slave information last read from the device.
namespace orvo {

// Writes the list into `grid` (column 0 "Bezeichner", column 1 "Wert"): a grid of at most 2
// rows gets 30 rows and the header first, a larger one is written over from row 1. Stations
// (type beginning "Quelm" or holding "Multibox", or "MOD" or "Kesk08 MB" in capitals) show
// their memory file 0, other collectors their ring sizes; the clock row is green, red when
// it is more than 8000 s behind or ahead of now. A failing step is logged and skipped.
void Tolv_SlaveinfoAnzeigenAllgemein(QWidget& form, const TolvTyp& tolv,
                                     platform::ui::FlexGrid& grid);

}  // namespace orvo
