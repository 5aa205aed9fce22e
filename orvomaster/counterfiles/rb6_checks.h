#pragma once

#include <cstdint>

#include "platform/ui/flex_grid_model.h"

// The plausibility checks of a writing run: readings that stand out above or below both
// neighbours while the neighbours rise are replaced in the grid by the neighbours' mean, and
// the markers ±2147483647 by 0. Every change is logged in the daily log. Only cells of the
// value column change.
namespace orvo {

// Pass 1: markers become "0"; a reading above both neighbours (prev <= next < cur) becomes
// their mean unless a neighbour is 0. `letzterWert` is the file's last value divided by the
// factor: the neighbour before row 0.
void Rb6PruefeZuGross(platform::ui::FlexGridModel& raster, int32_t wertSpalte, int32_t zaehlerNr,
                      double letzterWert);

// Pass 2: a reading below both neighbours (cur < prev <= next) becomes their mean; where a
// neighbour is negative, a negative reading takes the previous value instead.
void Rb6PruefeZuKlein(platform::ui::FlexGridModel& raster, int32_t wertSpalte, int32_t zaehlerNr,
                      double letzterWert);

}  // namespace orvo
