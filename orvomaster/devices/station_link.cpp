/*
 * Builds the station's LinkStyle and passes it with the record to LinkOeffnen and LinkSchliessen.
 * Opening and closing a station link therefore differ from other links only by these style fields.
 */
#include "orvomaster/devices/station_link.h"

#include "platform/vb/strings.h"

namespace orvo {

LinkStyle StationLinkStyle() {
  LinkStyle style;
  style.station = true;
  style.send_set_default = false;
  style.dial_needs_number = false;
  style.raise_dial_timeout = true;
  style.connect_waits_read_timeout = true;
  style.connect_tries = 1;
  return style;
}

platform::vb::Variant Quelm_Connect(platform::net::Winsock& socket,
                                    platform::serial::SerialPort& port, TolvTyp& record,
                                    StatusLabel& label, bool reconnect) {
  // Only a reconnect on a status holding "OK", in any case, closes first; otherwise LinkOeffnen
  // sees the link as it is.
  if (reconnect && platform::vb::InStr(platform::vb::UCase(record.Status.str()), "OK") > 0) {
    Quelm_Close(socket, port, record, label);
  }
  return LinkOeffnen(StationLinkStyle(), record, socket, port, label);
}

int32_t Quelm_Close(platform::net::Winsock& socket, platform::serial::SerialPort& port,
                    TolvTyp& record, StatusLabel& label) {
  return LinkSchliessen(StationLinkStyle(), record, socket, port, label);
}

}  // namespace orvo
