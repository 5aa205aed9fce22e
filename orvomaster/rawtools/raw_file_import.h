#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_record_grid_import.h"
#include "orvomaster/devices/tolv_typ.h"

namespace platform::ui {
class FlexGrid;
}

// The import of a loaded logger file into the collector's raw table, with the recordset the
// raw insert compares against limited to the rows the file can already have there.
namespace orvo {

// How the times of a loaded file become stored times.
struct RohImportZeiten {
  int32_t von = 0;  // the file's span in its own time values (ASCII_GetTmVonBis)
  int32_t bis = 0;
  double offset = 0;  // added to every time, after the collector's time base
  // True for the M-Bus and analog files of a central station, whose time column already
  // counts from 1970: neither the time base nor the offset is added.
  bool ab1970 = false;
};

// The result of RohdateiImportieren when lines of the file were refused and the rest stored.
inline constexpr int32_t kZeilenAbgelehnt = -3;

// Stores the grid's rows as rows of memory file `dateiNr` in the raw table of `record`
// (ADO_GridInKeskTabelleSpeichern). The recordset it compares against holds the table's rows
// of that memory file within the span as the rows will be stored (the file's times plus time
// base and offset, kept inside the Tm range), so that rows already there are recognised and not
// stored twice. A line whose stored time would leave the Tm range (ZeitenAusserhalb) is refused
// before the insert; the insert refuses a line with a value missing or unreadable, or cut
// short. Every refused row is marked red in `grid` and named in the daily log with `quelle`
// (the file), its reason and its own row of `grid`, which is its line in the file, and `counts`
// receives the counts, the refused rows in the rows of `grid`. The raw insert's result (0 done or
// cancelled, -1 declined or failed); kZeilenAbgelehnt when lines left the Tm range and the insert
// went through (it is not called when no line is left); -2 when the raw table does not exist or the
// recordset cannot be opened. The reason of every result but 0 in LetzterFehler.
int32_t RohdateiImportieren(TolvTyp& record, int32_t dateiNr, platform::ui::FlexGrid& grid,
                            const RohImportZeiten& zeiten, const std::string& quelle = "",
                            GridImportCounts* counts = nullptr);

}  // namespace orvo
