#pragma once

#include <cstdint>
#include <functional>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/ui/flex_grid.h"

// The one entry for a collector's slave information: who the device is and where its data
// lie, read by its family's reader over the link the caller has opened (and closes).
namespace orvo {

// Reads the slave information of `tolv` by its family, decided in capitals from `IERTyp` and
// `iername`: "TOLV" in the type reads a Tolv logger (and nothing else); otherwise "KESK" or
// "BRASK" in the type with no "Z" in the name a Kesk or Brask module (V3 slave information,
// passing `link_kind` on); and, after it, a "Z" in the name or "OMS", "MULTI", "MOD" or "MB"
// in the type a station (memory files, general information, basic settings). A record whose
// Databox_id is 0 first takes AktDataboxId. Failures go to the detailed log. Results: 0 read;
// the family reader's result; -4 a station's general information failed; -99 no family, a
// station's basic settings failed (after a Kesk read, whose result then stays), or a fault
// (its text in LetzterFehler).
int32_t Tolv_GetSlaveInfo(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                          TolvTyp& tolv, platform::ui::FlexGrid& grid, StatusLabel& label,
                          int16_t& link_kind);

}  // namespace orvo
