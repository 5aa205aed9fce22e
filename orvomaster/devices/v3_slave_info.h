#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"

namespace orvo {

// The slave information of a Kesk or Brask device of the third protocol generation: request
// 18 (once more as "??" when the answer is an empty frame "yx") gives firmware, inputs,
// address, clock, ring size and the newest slot in one of two answer forms (form A holds
// "y1.92"; form B names the address in field 3); then the oldest record of the peak ring is
// read, for nodes 1101 and 1102 also the minute ring, and the analog inputs' values are
// fetched. `link_kind` is the transport's (-1 chooses by the connection type; written back).
// Failures also go to `grid` as rows "first cell<TAB>text" inserted at row 1.
// Results: 0 done; -1 no valid answer to 18; -2 form A could not be stored; -3 form B too short
// or from another address; -4 a fault from the analog count on; -5 a peak record read failed.
int16_t GetSlaveInfo(platform::serial::SerialPort& comm, platform::net::Winsock& tcp, TolvTyp& tolv,
                     platform::ui::FlexGrid& grid, int16_t& link_kind);

}  // namespace orvo
