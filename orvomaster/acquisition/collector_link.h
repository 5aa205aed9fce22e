#pragma once

#include <cstdint>

#include "orvomaster/devices/link_open_close.h"
#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// Opening and closing the link to a data collector, which frames every readout of it: the
// link open and close of LinkOeffnen and LinkSchliessen with the collector's texts, SetDefault
// and InitString sent to the modem, a telephone number dialled only when longer than 2
// characters (AbbruchWahl emptied first) and two TCP tries of TmOutConnect.
namespace orvo {

// The collector link's style of LinkOeffnen and LinkSchliessen.
LinkStyle CollectorLinkStyle();

// Opens the collector's link; results as LinkOeffnen (callers compare with 0).
platform::vb::Variant ADO_Tolv_Connect(TolvTyp& record, platform::net::Winsock& socket,
                                       platform::serial::SerialPort& port, StatusLabel& label);

// Closes the collector's link; results as LinkSchliessen, the label reading "Close".
int32_t ADO_Tolv_Close(TolvTyp& record, platform::net::Winsock& socket,
                       platform::serial::SerialPort& port, StatusLabel& label);

}  // namespace orvo
