#pragma once

#include "orvomaster/devices/tolv_typ.h"

// The two tests by which the single-collector panel tells a central station from a logger.
// They differ on purpose: a type text "Quelm" in mixed case or "MULTI" passes only the first.
namespace orvo {

// For the slave-information display: "Z" in the upper-cased name, or "QUELM", "MULTI", "MOD"
// or "MB" in the upper-cased type text.
bool ShowsAsStation(const TolvTyp& record);

// For reading one memory file: "Z" in the upper-cased name, the type text exactly "QUELM", or
// "MULTIBOX", "MOD" or "MB" in the upper-cased type text.
bool ReadsAsStation(const TolvTyp& record);

}  // namespace orvo
