#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/program/startup_steps.h"

// The two unattended roads the start-up ends on: AUTO (one fetch cycle, the master mail, the
// end script, the program end) and ZSTANDEINTRAGEN (the readings of all collectors entered from
// the raw data already stored, then the end at once).
namespace orvo {

class frmZuvereDirere;
struct LaufEinstellungen;

// What the master mail is made of: the status-mail boxes of the export panel and the fetch
// cycle's texts.
struct MasterMailDaten {
  std::string an;            // Text10(2)
  std::string cc;            // Text10(3)
  bool einmalAmTag = false;  // Check3(3): at most one master mail a day
  std::string txtMasterMail;
  std::string txtMasterMailFehler;
};

// The master mail (the AUTO road without NOMAIL): nothing without recipients, nor when one a
// day is asked and `letzterMailTag` (days since 1.1.1900) is today. Otherwise up to three
// tries, 61 s apart (platform/ui's Sleep), each through a freshly loaded mail form with subject
// "Orvo_Master_" & Mandant & the error mark and body txtMasterMail & the date and time, waiting
// up to 60 s. A sent mail sets `letzterMailTag` to today (the INI key is not written). Between
// tries "Versuch Nr " & n & " Senden der Master EMail" & mark & "  " & body is logged; after the
// third failure "Fehler beim senden der Master EMail" & mark & "  " & body. `senden` stands for
// ADO_SendMail (tests); unset, the mail form sends. Returns the tries made.
int32_t MasterMailSenden(
    const MasterMailDaten& daten, int32_t& letzterMailTag,
    const std::function<int32_t(std::string& an, std::string& cc, std::string& betreff,
                                std::string& text)>& senden = {});

// The AUTO road: "Starte Orvo Master mit Autostart : " & title & " Auf Computer " & computer,
// the fetch cycle, the master mail unless NOMAIL, the end script with date and time (created
// when missing), "Beende Orvo Master mit Autostart : " and the program end, on which the
// window's unload runs the end script once more without arguments. Returns only when a test
// replaced the process end.
void AutoStartWeg(frmZuvereDirere& fenster, LaufEinstellungen& werte, StartSchritte& schritte);

// The ZSTANDEINTRAGEN road: "Starte Orvo Master : " & title & " Auf Computer " & computer &
// "  Nur ZStände eintragen", the readings entry of every collector ("RB6 Dateien erzeugen"),
// "Orvo Master ZStände eintragen beendet", then the end at once: the databases closed, no
// unload, no end script, no mail, status 0.
void NurZStaendeWeg(frmZuvereDirere& fenster, StartSchritte& schritte);

}  // namespace orvo
