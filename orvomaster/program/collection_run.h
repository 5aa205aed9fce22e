#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/program/fetch_output.h"

// The collection run: passes over the rows of the collector grid that read every collector
// not disabled and not yet read in this run, enter its meter readings, mark the status mail
// when collectors stay unread, and push the read times of all raw tables to the portal.
namespace orvo {

// The run's settings, as the start button hands them.
struct SammelLaufWerte {
  int32_t Uhrzeitsetzen = 0;      // 1 sets each device clock
  int32_t MaxDatenSaetze = 0;     // most records per collector (0: no limit)
  int32_t MaxDurchgang = 1;       // passes over the grid (at least one is made)
  bool ZStaendeEintragen = true;  // enter the readings right after each read
  int32_t AktTolvZeile = 0;       // the selected row (its collector Z5001 is noted)
};

// The address column of the collector grid: the column whose header (row 0) is "MODEMNR";
// -1 when the grid has none.
int32_t AdressSpalte(const platform::ui::FlexGrid& grid);

// True when a read-state text (column 10) marks its collector as read: "OK" in any case.
bool Gelesen(const std::string& zustand);

// Walks the grid from its current row to the last collector, `werte.MaxDurchgang` times. A row
// whose address holds "OFFLINE", "AUSGEBAUT" or "GESCHLOSSEN" (any case) or is empty gets "OK"
// in column 10 and is not read; a row not yet read is read (Alle_Tolv_Datenholen) and its
// readings entered; every row not disabled gets its raw table's slot fields. "AbbrechenAlle"
// in AbbruchAlle after a read ends the walk; otherwise, when a row from the start row on
// stays unread, `txtMasterMailFehler` becomes "_Fehler festgestellt". The portal read times
// are written and the readings database closed in every case. Errors of the walk reach the
// caller.
void ADO_Tolv_DatenHolenPeakASCIIAlle(Datenholen& d, SammelLaufWerte& werte,
                                      std::string& txtMasterMailFehler);

}  // namespace orvo
