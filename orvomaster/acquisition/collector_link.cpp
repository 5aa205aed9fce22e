/*
 * Both the open and the close of a collector link build a fresh CollectorLinkStyle and pass it to
 * LinkOeffnen or LinkSchliessen. The only member the style sets is the hang-up, which calls
 * ModemTrennen with the given port and label and the argument 2.
 */
#include "orvomaster/acquisition/collector_link.h"

#include "orvomaster/acquisition/modem_hang_up.h"

namespace orvo {

LinkStyle CollectorLinkStyle() {
  LinkStyle style;
  style.hang_up = [](platform::serial::SerialPort& port, StatusLabel& label) {
    return ModemTrennen(port, label, 2);
  };
  return style;
}

platform::vb::Variant ADO_Tolv_Connect(TolvTyp& record, platform::net::Winsock& socket,
                                       platform::serial::SerialPort& port, StatusLabel& label) {
  return LinkOeffnen(CollectorLinkStyle(), record, socket, port, label);
}

int32_t ADO_Tolv_Close(TolvTyp& record, platform::net::Winsock& socket,
                       platform::serial::SerialPort& port, StatusLabel& label) {
  return LinkSchliessen(CollectorLinkStyle(), record, socket, port, label);
}

}  // namespace orvo
