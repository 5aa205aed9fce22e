#pragma once

#include <cstdint>

#include "orvomaster/devices/link_open_close.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// Opening and closing the link to a Quelm central station: the link open and close of
// LinkOeffnen and LinkSchliessen with the station's texts and label colours, the init text
// sent as stored (SetDefault not at all), any telephone number dialled with at least 10
// seconds (below: 90, kept in the record) and one TCP try of TmOutRead.
namespace orvo {

// The station link's style of LinkOeffnen and LinkSchliessen.
LinkStyle StationLinkStyle();

// Opens the station's link; results as LinkOeffnen. A link already open gives Empty, unless
// `reconnect` is set: then it is closed first and opened again.
platform::vb::Variant Quelm_Connect(platform::net::Winsock& socket,
                                    platform::serial::SerialPort& port, TolvTyp& record,
                                    StatusLabel& label, bool reconnect);

// Closes the station's link; the label reads "Keine Verbindung!" on red afterwards.
int32_t Quelm_Close(platform::net::Winsock& socket, platform::serial::SerialPort& port,
                    TolvTyp& record, StatusLabel& label);

}  // namespace orvo
