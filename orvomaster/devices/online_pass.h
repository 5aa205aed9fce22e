#pragma once

#include <vector>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

namespace platform::ui {
class FlexGrid;
}

// The online pass: the main window's scheduler follows the collectors marked online almost
// live, reading their current counter values and writing the momentary-value day files and
// trends, each on its own minimum interval.
namespace orvo {

// Walks `tolv_liste`: every collector with OnlineLesen 1 whose OnlineTm + OnlineZaehler (at
// least 10 s) has passed is read over its "V11" or "TCP" link (node 2303, type "ET7015" and
// connection "Network" are skipped, as is every other connection), its values handed to the
// momentary values and trends; each step is reported at the top of `grid` ("date time",
// tab, message) and in `label`. The link is closed on every way out. A fault ends the pass
// with the log line "Fehler fehlerHolenAktV3 errorcode = <text> status = <step>".
void HolenAktV3(platform::serial::SerialPort& comm, platform::net::Winsock& tcp,
                std::vector<TolvTyp>& tolv_liste, StatusLabel& label, platform::ui::FlexGrid& grid);

}  // namespace orvo
