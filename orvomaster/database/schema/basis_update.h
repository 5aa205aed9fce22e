#pragma once

#include <string>

#include "platform/vb/variant.h"

// The update of the basis database (daoBasis) to the layout this program brings. It runs the
// step list when the version is newer than the stamp in ".\Orvo.INI", when forced, or when
// the command line holds "UPDATE", and then records the version as the stamp.
namespace orvo {

// Brings the open basis database up to date. `key` names the stamp (section key & MandantNr,
// entry key; empty means "BM"); `version` is a text or number, compared with the stamp as
// decimal numbers with "." as the point ("4.65" < "4.7"). A version below 99999 is written
// as the new stamp after the run, also when steps failed; 99999 and above leave the stamp
// alone. Each step commits whole (update_steps.h). No stamp is written, and a log line says
// why, when daoBasis is not open, when the engine refuses writes to it, or when the engine
// dropped a step's transaction; the next start then runs the steps again. Nothing is raised
// or returned; the outcome is in the database and the daily log.
void BasisdatenbankUpdate(const std::string& key, const platform::vb::Variant& version, bool force);

// The on-demand update of the update form: the whole step list without touching the stamp,
// then the raw-data database (rohdaten) with force.
void BasisUndRohdatenUpdate();

}  // namespace orvo
