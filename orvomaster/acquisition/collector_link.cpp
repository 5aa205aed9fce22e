#include "orvomaster/acquisition/collector_link.h"

namespace orvo {

LinkStyle CollectorLinkStyle() { return LinkStyle{}; }

platform::vb::Variant ADO_Tolv_Connect(TolvTyp& record, platform::net::Winsock& socket,
                                       platform::serial::SerialPort& port, StatusLabel& label) {
  return LinkOeffnen(CollectorLinkStyle(), record, socket, port, label);
}

int32_t ADO_Tolv_Close(TolvTyp& record, platform::net::Winsock& socket,
                       platform::serial::SerialPort& port, StatusLabel& label) {
  return LinkSchliessen(CollectorLinkStyle(), record, socket, port, label);
}

}  // namespace orvo
