#pragma once

namespace platform::ui {
class FlexGrid;
}

// The data-file column of a meter grid (the meter list panel's sheet): which file or source
// holds each listed meter's values and the time range it covers.
namespace orvo {

// For every row of `grid` below the header whose column 1 holds a meter number: loads the
// meter through adobasis (ADO_ZaehlerGetDaten), writes its DatenDatei into the last column,
// headed "DName" (added when the last header is another), and its first and last data time
// as dates into columns 4 and 5 (a time below 0 shows as 01.01.1970). A meter that cannot be
// loaded keeps columns 4 and 5 and gets an empty last column. Errors reach the caller.
void ZaehlerlisteDNameEintragen(platform::ui::FlexGrid& grid);

}  // namespace orvo
