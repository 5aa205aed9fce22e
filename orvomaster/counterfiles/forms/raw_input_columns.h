#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"

// Where the raw readings of a collector's input lie for the "RB6 schreiben" button: the column
// base subtracted from the input number to name its value column, and the memory-file kind.
namespace orvo {

// Sets `basis` and `art` for input `eingang`: 65 to 128 base 64, kind 4; 129 to 148 base 128,
// kind 5; 149 to 160 base 148, kind 3; any other input keeps the values passed in (those of
// the input before). For a collector whose node address reads as 5001 the kind is then
// EingangsArtErmitteln's, which may also set the base.
void RohdatenSpalteUndArt(const TolvTyp& tolv, int32_t eingang, int32_t& basis, int32_t& art);

}  // namespace orvo
