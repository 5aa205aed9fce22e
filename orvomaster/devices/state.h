#pragma once

#include <string>

// The program-wide state of the device links. Tests reset what they touch (ResetDevicesState).
namespace orvo {

// The dial-cancel text: the cancel buttons set it to "Abbrechen", the collector link open
// empties it before dialling, and a running dial ends at its next pass while it holds
// "Abbrechen".
inline std::string AbbruchWahl;
// Set to "Close" by TCPClose when it closed a connection; the online pass copies it into the
// collector's TCPStatusText.
inline std::string TCPCloseStatus;
// "Send" while a serial send runs on a held carrier: a second send started from an event
// handler during its waits is refused.
inline std::string V2SendeStatus;

// Puts every global above back to its start value.
void ResetDevicesState();

}  // namespace orvo
