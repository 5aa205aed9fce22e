#pragma once

#include <string>

#include "orvomaster/program/startup_steps.h"

// The operator's two scripts around the unattended work: the start script, run once when the
// program starts, and the end script, run after a cycle and at the program end. Their paths are
// the keys MasterBatchStart and MasterBatch of section "ADOMaster" & Mandant; the settings may
// name batch files, which stand for the ".sh" scripts beside them (operator_scripts.h). A
// missing script is created with comment lines only, so it counts as present from then on.
namespace orvo {

// Reads both paths and creates what is missing. An empty key gets DatenPath & "MasterEnde.sh"
// (or "MasterStart.sh") and is written with it. A missing end script goes back to that default
// path, also when the key named another file, and the key is rewritten; a missing start script
// is created where the key says. Each statement runs under `schritte`.
void StartSkripteLesen(StartSchritte& schritte, std::string& endePfad, std::string& startPfad);

// Runs the start script without arguments when it is there: "Starte MasterbatchStart " & path.
// A start that fails faults (the caller's guard logs it).
void StartSkriptAusfuehren(const std::string& startPfad);

// The end script after the unattended cycle: run with today's date "dd.mm.yyyy" and the time
// "hh:nn:ss" as its two arguments ("Starte Masterbatch " & path); when it is missing, created
// with its two comment lines and not run. A start that fails faults.
void EndeSkriptNachZyklus(const std::string& endePfad);

}  // namespace orvo
