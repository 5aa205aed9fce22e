#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The raw grid MSFlexGrid13 of the raw-data panel: a period of one memory file of a collector's
// raw table, one grid row per raw row in ascending Tm, the table's columns in table order
// (0 NR, 1 DateiNr, 2 DT, 3 Tm, 4 SatzNr, 4 + k input k). Its load and its gap marking; the
// tools that work on the loaded grid are in the raw_grid_*.h files beside it.
namespace orvo {

// The grid's columns that the tools rely on.
inline constexpr int32_t kSpalteNr = 0;
inline constexpr int32_t kSpalteDateiNr = 1;
inline constexpr int32_t kSpalteDT = 2;
inline constexpr int32_t kSpalteTm = 3;
inline constexpr int32_t kSpalteSatzNr = 4;

// Row colours of the raw-data tools (OLE colours, 0x00BBGGRR): the last row before a gap of
// the period load (palette colour 9: RGB 0, 0, 255), a finding (red), a computed row (green).
inline constexpr int32_t kFarbeLuecke = 0xFF0000;
inline constexpr int32_t kFarbeBefund = 255;
inline constexpr int32_t kFarbeBerechnet = 65280;

// The period statement of memory file `dateiNr` of table `tabelle` (already quoted): the Tm
// bounds `von` and `bis` each only when above 0.
std::string ZeitraumSql(const std::string& tabelle, int32_t von, int32_t bis, int32_t dateiNr);

// Fills `grid` with the period of memory file `dateiNr` of collector `name`'s raw table on
// `rohdaten`. Nothing is run, and false returned, when neither bound is above 0 or the
// collector has no raw table (reason in LetzterFehler); the grid then keeps what it held. A
// statement the database rejects also gives false, its text in LetzterFehler.
bool ZeitraumInGrid(platform::db::Connection& rohdaten, const std::string& name, int32_t von,
                    int32_t bis, int32_t dateiNr, platform::ui::FlexGrid& grid);

// Marks the gaps of the recording: each data row whose next row's SatzNr is 2 or more higher
// and whose next row's Tm is 1350 s or more later gets the gap colour on its cells. A pair
// whose SatzNr or Tm is empty or no number is no gap. The first marked row is scrolled to the
// top; the last marked row stays the current row. Returns the number of rows marked.
int32_t LueckenMarkieren(platform::ui::FlexGrid& grid);

}  // namespace orvo
