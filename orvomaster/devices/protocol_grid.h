#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

// Shows a device's last exchange at the top of a protocol grid (header row 0, columns: date
// and time, entry): the request ("S " and `MsgSend`) at row 1, then the answer ("R " and
// `MsgRead`) above it. A grid grown past `max_rows` is cut to `max_rows` - 200 rows, the
// oldest at the bottom dropped (callers pass 500). With `log` both texts go to the daily log.
void Quelm_ProtokollAnzeigen(platform::ui::FlexGrid& grid, const TolvTyp& collector,
                             int32_t max_rows, bool log);

}  // namespace orvo
