/*
 * Reads, creates and runs the operator's start and end scripts, whose paths are kept under section
 * "ADOMaster" & Mandant of kOrvoIni. StartSkripteLesen settles both paths at start-up and creates
 * a script that is not present. StartSkriptAusfuehren and EndeSkriptNachZyklus later run them. A
 * create or start that fails raises a VB error carrying LetzterFehler.
 */
#include "orvomaster/program/startup_scripts.h"

#include <vector>

#include "orvomaster/database/connection_settings.h"
#include "orvomaster/foundation/daily_log.h"
#include "orvomaster/foundation/ini_paths.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/program/operator_scripts.h"
#include "platform/ini/ini_file.h"
#include "platform/vb/dates.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

namespace orvo {

namespace {

std::string Abschnitt() { return "ADOMaster" + MandantSuffix; }

void Schreiben(const char* key, const std::string& wert) {
  platform::ini::WritePrivateProfileString(Abschnitt(), key, wert, kOrvoIni);
}

// Creates a script or faults with the reason.
void Erzeugen(const std::string& pfad, const std::vector<std::string>& zeilen) {
  // Error 75 when creating fails; the text is whatever CreateOperatorScript left in LetzterFehler.
  if (!CreateOperatorScript(pfad, zeilen)) platform::vb::Raise(75, LetzterFehler);
}

// Starts a script or faults with the reason.
void Starten(const std::string& pfad, const std::vector<std::string>& argumente) {
  // Error 53 when the start fails, again with the reason from LetzterFehler.
  if (!StartOperatorScript(pfad, argumente)) platform::vb::Raise(53, LetzterFehler);
}

}  // namespace

void StartSkripteLesen(StartSchritte& schritte, std::string& endePfad, std::string& startPfad) {
  schritte([&] {
    // An empty key is filled with the default path and written back, so the next start reads that
    // path.
    endePfad = GetIniWert(Abschnitt(), "MasterBatch", kOrvoIni);
    if (endePfad.empty()) {
      endePfad = DatenPath + "MasterEnde.sh";
      Schreiben("MasterBatch", endePfad);
    }
  });
  if (schritte.Wenn([&] { return !OperatorScriptPresent(endePfad); })) {
    schritte([&] { endePfad = DatenPath + "MasterEnde.sh"; });
    schritte([&] { Schreiben("MasterBatch", endePfad); });
    schritte([&] {
      Erzeugen(endePfad, {"REM Dieser Batch wird immer NACH dem Zyklischem Datenauslesen vom "
                          "Orvo Master gestartet."});
    });
  }
  schritte([&] {
    startPfad = GetIniWert(Abschnitt(), "MasterBatchStart", kOrvoIni);
    if (startPfad.empty()) {
      startPfad = DatenPath + "MasterStart.sh";
      Schreiben("MasterBatchStart", startPfad);
    }
  });
  // Unlike the end script, a missing start script keeps its path, and its key is not rewritten.
  if (schritte.Wenn([&] { return !OperatorScriptPresent(startPfad); })) {
    schritte([&] {
      Erzeugen(startPfad, {"REM Dieser Batch wird immer VOR dem Zyklischem Datenauslesen vom "
                           "Orvo Master gestartet."});
    });
  }
}

void StartSkriptAusfuehren(const std::string& startPfad) {
  // A missing start script is neither created nor logged here; only StartSkripteLesen creates it.
  if (!OperatorScriptPresent(startPfad)) return;
  LogSchreiben("Starte MasterbatchStart " + startPfad);
  Starten(startPfad, {});
}

void EndeSkriptNachZyklus(const std::string& endePfad) {
  if (OperatorScriptPresent(endePfad)) {
    LogSchreiben("Starte Masterbatch " + endePfad);
    const platform::vb::VbDate jetzt = platform::vb::Now();
    // Both arguments come from one Now() value, so date and time always describe the same instant.
    Starten(endePfad,
            {platform::vb::Format(jetzt, "dd.mm.yyyy"), platform::vb::Format(jetzt, "hh:nn:ss")});
    return;
  }
  // A missing end script is created with two comment lines and not run in this cycle.
  Erzeugen(endePfad, {"REM Dieser Batch wird immer nach dem Zyklischem Datenauslesen vom Orvo "
                      "Master gestartet.",
                      "REM Als Parameter %1 wird das aktuelle Datum mit Uhrzeit übergeben"});
}

}  // namespace orvo
