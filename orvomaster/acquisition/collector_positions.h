#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/foundation/tm_conversions.h"

class QWidget;

namespace platform::ui {
class FlexGrid;
}

// The read bookkeeping of one collector as the main window shows it: the earliest last-read
// time over its inputs, and the memory positions and times of its peak and minute data.
namespace orvo {

// The earliest PeakLastReadTm of the inputs 1 to AnzEing that have a meter (lznr above 0)
// and a time above 0. 0 with that time in `tm`; -1 when none has, `tm` then holding the Tm
// of 31.12.2034 00:00:00.
int32_t ADO_GetMinLastReadTmEingaenge(const TolvTyp& tolv, Tm& tm);

// Fills `grid` (30 rows, 4 columns) with the first stored and the current position of the
// peak data (rows 1 and 2) and of the minute data (rows 4 and 5): times as texts (empty for
// 0), positions as numbers; the widths are fitted in `form`'s font.
void Tolv_SpeicherposAnzeigen(QWidget& form, const TolvTyp& tolv, platform::ui::FlexGrid& grid);

}  // namespace orvo
