#pragma once

#include <cstdint>
#include <functional>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"
#include "platform/vb/variant.h"

// The one open and close of a device link, chosen by the record's VERBINDUNG (read in
// capitals): "V11", "LOGEM" and "232" open the serial port, "MODEM" the port and the modem,
// "TCP" the TCP link. A collector and a central station open and close alike; how they
// differ is the LinkStyle they pass.
namespace orvo {

// What differs between the link of a collector and that of a central station.
struct LinkStyle {
  // The status label turns yellow while opening, green when open, red on failure and close;
  // its texts name the station by KNOTENADR and MODEMNR, and a refused port leaves
  // LetzterFehler alone.
  bool station = false;
  // SetDefault is sent to the modem before InitString.
  bool send_set_default = true;
  // The modem is dialled only when MODEMNR is longer than 2 characters.
  bool dial_needs_number = true;
  // DailTmOut below 10 becomes 90 in the record before dialling.
  bool raise_dial_timeout = false;
  // The TCP connect waits TmOutRead (else TmOutConnect) per try, for this many tries.
  bool connect_waits_read_timeout = false;
  int32_t connect_tries = 2;
  // Hangs the modem up on close. Unset: ModemAuflegen with two tries. Its result replaces
  // the close's result when it is neither 0 nor Empty (Empty: the hang-up itself faulted).
  std::function<platform::vb::Variant(platform::serial::SerialPort&, StatusLabel&)> hang_up;
};

// Opens the link of `record`. Results: 0 open (also when Status already held "OK"); -1 the
// serial port refused; -3 the modem initialisation or dial failed; -9 a fault (its text in
// LetzterFehler); the text "Fehler : Nicht verbunden" when the TCP part failed or VERBINDUNG
// names no link kind, with Status "Fehler". A station already open gives Empty.
platform::vb::Variant LinkOeffnen(const LinkStyle& style, TolvTyp& record,
                                  platform::net::Winsock& socket,
                                  platform::serial::SerialPort& port, StatusLabel& label);

// Closes the link of `record`, skipping every fault: hangs a modem up, closes the serial port
// and the TCP control, sets Status to "Close ". Result 0 when a TCP link was closed, the
// hang-up's result when it failed, else -1.
int32_t LinkSchliessen(const LinkStyle& style, TolvTyp& record, platform::net::Winsock& socket,
                       platform::serial::SerialPort& port, StatusLabel& label);

}  // namespace orvo
