#pragma once

#include <cstdint>
#include <functional>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// The collector link and record load of the acquisition floor above, which the station M-Bus
// job and its form need and this floor cannot call directly. ConnectProgram
// (program/connections.h) fills `StationLink`; tests set and reset it. A member left unset
// fails as a link that cannot be opened or a record that cannot be loaded.
namespace orvo {

struct StationLinkSeam {
  // Opens the collector's link (ADO_Tolv_Connect): 0 when open.
  std::function<platform::vb::Variant(TolvTyp& tolv, platform::net::Winsock& tcp,
                                      platform::serial::SerialPort& comm, StatusLabel& label)>
      ADO_Tolv_Connect;
  // Closes the collector's link (ADO_Tolv_Close).
  std::function<int32_t(TolvTyp& tolv, platform::net::Winsock& tcp,
                        platform::serial::SerialPort& comm, StatusLabel& label)>
      ADO_Tolv_Close;
  // Loads the collector record of IER row `iernr` (ADO_Tolv_GetInfoAll): 0 when loaded.
  std::function<platform::vb::Variant(TolvTyp& tolv, int32_t& iernr)> ADO_Tolv_GetInfoAll;
  // The program's link controls (those of the connection form) for a job without a window
  // of its own.
  std::function<platform::net::Winsock&()> Winsock1;
  std::function<platform::serial::SerialPort&()> Comm1;
};

inline StationLinkSeam StationLink;

}  // namespace orvo
