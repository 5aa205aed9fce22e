#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/program/fetch_output.h"

// The fetch cycle: every collector of the collector grid read and its readings entered (the
// collection run), then the follow-up work on fresh data: Mandant 2500's M-Bus meters into the
// portal, the virtual meters and the counter files into the readings table.
namespace orvo {

// The main window's fields that the fetch cycle, the single run and their cancel buttons share.
struct ZyklusFelder {
  std::string txtMasterMail;          // the status mail's body of the last cycle
  std::string txtMasterMailFehler;    // "" or "_Fehler festgestellt"
  int16_t VBZNichtberechnen = 0;      // -1 after a cancel: the cycle skips the virtual meters
  int32_t MaxDatensaetzeProLauf = 0;  // the record limit per collector, from Text3
  bool laeuft = false;                // a fetch cycle or single run is running
};

// What the cycle reads of the window and does to it.
struct ZyklusFenster {
  std::string Durchlaeufe;     // Text4(2), "Anzahl Durchläufe"
  std::string MaxDatensaetze;  // Text3, "Max Datensätze"
  std::string Titel;           // the window's caption
  int32_t Uhrzeitsetzen = 0;   // MitUhrzeitSetzen
  bool ImportZStand = false;   // chkImportZStand ticked
  int32_t AktTolvZeile = 0;
  std::function<bool()> Timer2Aktiv;
  std::function<void(bool)> Timer2Setzen;
  // true: the start buttons hidden, both cancel buttons shown; false: the buttons at rest.
  std::function<void(bool)> TastenLaufend;
  // The single run's buttons: the start buttons hidden, "Datenholen Abbrechen" shown.
  std::function<void()> TastenEinzellauf;
  // The click of cmdASCIIDatenholenAbbrechen, which puts the single run's buttons back.
  std::function<void()> DatenholenAbbrechenClick;
  // The click of cmdrbDateienInTabZaehlerstaende: the counter files into zaehlerstaende.
  std::function<void()> ZaehlerdateienInTabelle;
};

// Runs the fetch cycle from the grid's current row; `d.txtMasterMail` is `z.txtMasterMail`. Every
// step runs under its own trap: an error is shown and logged as "Fehler Alle Datenholen " and the
// next step runs. Beschaeftigt is held and Timer2 off until the follow-up work is done; both are
// given back before Mandant 2500's second M-Bus import.
void cmdASCIIDatenholenAlle(Datenholen& d, ZyklusFenster& f, ZyklusFelder& z);

}  // namespace orvo
