#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/ui/flex_grid_model.h"
#include "platform/vb/variant.h"

// One meter's values for a period on a fixed interval, in a grid, for display and for the
// readings import: one row per interval from `ersteZeile` on, its time in column 0 and its
// value in column `spaltenOffset` + 1.
namespace orvo {

// Fills `grid` from the meter's RB6 file (".orvo") or 15-minute file (".dat", ".15p") for the
// period `von` .. `bis` (dates, or numbers read as Tm), each shifted by TgAnfang. Rows above
// `ersteZeile` stay. An `intervall` of 0 becomes 900 in the caller's variable; `aufloesung`
// receives 900 or a smaller interval. Counter-file values are the raster's consumption x
// faktor / Impulse + Offset (the values themselves for a "°C" meter); an electricity meter's
// tariff 3 is read from tariff 5, and its quarter-hour energy becomes power (x 4) under the
// meter's tariff group rules. A row is labelled with its interval's end (a daily row with its
// day's start) in `datumsFormat` ("dd.mm.yy hh:nn" when empty). Each step traps its own
// failure (LetzterFehler) and the next runs, so a value that cannot be computed (Impulse 0)
// leaves its cell as it was. The number of data rows; -1 when the 15-minute reader gives -1
// (the time column then stays empty). A raw-table meter ("tbTolv") gets the time column only.
int32_t RB_ZaehlerDatenLaden(const ZaehlerTyp& zaehler, platform::ui::FlexGridModel& grid,
                             int32_t ersteZeile, const platform::vb::Variant& tarif,
                             const platform::vb::Variant& von, const platform::vb::Variant& bis,
                             int32_t& intervall, int32_t& aufloesung,
                             const std::string& datumsFormat, int32_t spaltenOffset);

}  // namespace orvo
