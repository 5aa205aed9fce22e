#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/program/fetch_output.h"

// The M-Bus pass over the central stations of the collector list: the last M-Bus telegram of
// every channel of each station fetched and stored (the station M-Bus job). The scheduler runs
// it every quarter hour and starts the Tandrel program for each station; the main window
// offers it for one station or all.
namespace orvo {

// True for a central station of the collector list: its name begins with an upper-case "Z".
bool IstQuelmStation(const TolvTyp& tolv);

// The date and time as the scheduler's lines show them: "dd.mm.yyyy hh:nn:ss".
std::string ZeitplanJetzt();

// Quelm_MBus_LetzteAuslesungAlle: for every station of TolvListe (from element 1) the line
// "<now>\t<name> Starte Quelm_MBus Auslesen" at the top of the log grid, then, when its name
// is `QuelmName` or `QuelmName` is empty, the station M-Bus job on rohdaten over the link
// controls of `d`. -1 when the basis cannot be opened; -2 when an error ended the loop (its
// text in LetzterFehler, the log line "Fehler: Quelm_MBus_LetzteAuslesungAlle > ..."); 0 at
// the end of the loop.
int32_t Quelm_MBus_LetzteAuslesungAlle(Datenholen& d, const std::string& QuelmName);

}  // namespace orvo
