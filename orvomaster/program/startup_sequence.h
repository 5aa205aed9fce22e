#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/program/startup_settings.h"
#include "orvomaster/program/startup_steps.h"

// The program's start-up on its main window (the window's load): Mandant and folders, the
// operator's scripts, the guard against a second instance, the databases, the window filled
// from the collector list and the run settings, the start delay, then one of three roads:
// AUTO and ZSTANDEINTRAGEN end the program, the interactive road leaves the window open with
// Timer1 and Timer2 on. Timer2 stays off until then, so no scheduler tick runs during start-up.
namespace orvo {

class frmZuvereDirere;

// The exit status of a start refused because the Mandant's program already runs.
inline constexpr int kExitStatusZweiteInstanz = 2;

// What the start-up keeps beside the window.
struct StartZustand {
  StartSchritte schritte;      // the step code and the guard of every statement
  LaufEinstellungen werte;     // run settings that are not controls
  std::string StartBatchPfad;  // the start script
  int32_t StartVerzoegerung = 0;
};

// Runs the start-up on `fenster` (built and connected by ConnectProgram). Returns when the
// interactive road leaves the window open; the other roads end the process (and return only
// when a test replaced the process end).
void HauptfensterLaden(frmZuvereDirere& fenster, StartZustand& zustand);

}  // namespace orvo
