#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "orvomaster/program/fetch_output.h"
#include "platform/vb/variant.h"

// The readings of a collector just read, entered with the fetch's controls.
namespace orvo {

// Enters the new raw data of all inputs of `record` as readings (from the first input, no
// start time); `zstand_schalter` 1 also fills the readings table. Its lines go to the log grid.
// Returns the entry's result.
platform::vb::Variant ZaehlerstaendeNachLesen(Datenholen& d, TolvTyp& record,
                                              int32_t zstand_schalter);

}  // namespace orvo
