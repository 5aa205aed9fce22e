#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/quelm_mp.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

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
// True while no serial Tolv read runs. A read that yields to the event loop lets a handler
// start a second exchange; that nested read finds it false and gives up at once. The send
// sets it before it reads.
inline bool TolvLeseFrei = false;
// 3600 while the Quelm station last read (G1, G7 or the load-management read) reported summer
// time, else 0; added to the period times those reads take from the station.
inline int32_t QuelmSommerOffset = 0;
// The station online log: the day file its connection was last switched to (empty at start)
// and that connection, which stays open between rows.
inline std::string QuelmOnlineLogDatei;
inline platform::db::Connection QuelmOnlineLogVerbindung;

// The time the device clocks are set to: -1 standard time all year (after start, and while the
// operator's "MESZ" box is not ticked), 0 the PC's local time with summer time (box ticked).
inline int16_t UhrzeitMESZ = -1;

// The current measuring-period values of the central station read last (command G9), which
// the readings entry appends to the portal's online table.
inline QuelmMPTyp QuelmMP;

// The selected collector; callers copy a whole element of the collector list TolvListe into it.
// It sits here, with its record type, because the station and portal code below the collector
// list read it too. ResetAcquisitionState gives it a new record.
inline TolvTyp AktTolv;

// Puts every global above but AktTolv back to its start value (the log connection closed).
void ResetDevicesState();

}  // namespace orvo
