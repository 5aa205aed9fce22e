#pragma once

#include "orvomaster/counterfiles/meter_record.h"

// The program-wide state that the counter files share with the master data above them: the
// meter being worked on. Tests reset what they touch (ResetMasterdataState resets it too).
namespace orvo {

// The current meter, filled by whoever loads a meter into it and read right after by the same
// code path.
inline ZaehlerTyp AktZaehler;

}  // namespace orvo
