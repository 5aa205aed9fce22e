#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/net/winsock.h"
#include "platform/serial/serial_port.h"

// Sending the operating-hours setting of the panel "Betriebsstunden Config" to a data
// collector: a Tolv logger takes one digit per input (function 17), any other device one byte
// per group of eight inputs ("A2" for inputs 1 to 8, "B2" for 9 to 16). Each send opens the
// collector's link, sends and closes the link again, all with the one record it is given.
namespace orvo {

// What the operator set on the panel.
struct BtrhEinstellung {
  // The values of the 64 input boxes (0, 1 or 2); box k stands for input k + 1.
  std::array<int, 64> eingaenge{};
  // The texts of the two byte fields, sent with "A2" and "B2".
  std::array<std::string, 2> portTexte;
};

// Whether `text` is a byte as the fields send it: 0 to 255 in plain decimal digits, without
// sign, blanks or leading zeros.
bool IsPortByteText(std::string_view text);

// Opens the link of `record`, sends `einstellung` and closes the link, reporting each outcome
// in a message box ("Kein Connect", "Senden ok", "Fehler beim senden.", "Senden Port 1 ok",
// "Fehler senden Port 1 ", and the same for port 2). A Tolv logger gets the digits of inputs
// 1 to AnzEing (0 for inputs without a box), which are also kept as each input's QuelmTyp; any
// other device gets "A2" and, with more than 8 inputs, "B2" whatever became of "A2", over the
// link its VERBINDUNG names; each one taken is written to the daily log. A byte field that
// holds no byte (IsPortByteText) is refused with a message before anything is opened.
void BtrhEingaengeSenden(TolvTyp& record, const BtrhEinstellung& einstellung,
                         platform::net::Winsock& winsock, platform::serial::SerialPort& comm,
                         StatusLabel& lbStatus);

}  // namespace orvo
