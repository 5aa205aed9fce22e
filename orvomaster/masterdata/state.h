#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/state.h"
#include "platform/vb/variant.h"

// The program-wide state of the meter and collector master data. The company globals: the
// Firmendaten row of the operating company, loaded at start and kept for the whole run. A
// load overwrites only what it read; everything else keeps its value. Tests reset what they
// touch (ResetMasterdataState).
namespace orvo {

// Nr of the loaded row.
inline int32_t FirmenNr = 0;
// FirmenName and FirmenStraße of the row.
inline std::string FirmenName;
inline std::string FirmenStrasse;
// FirmaBuLaNr of the row, the federal state (holiday calendar); loaded through DAO only.
inline int32_t FirmenBuLaNr = 0;
// The storage model (SpeicherModell; 1 when Null or 0): bit 2 sends meter values to the
// counter files, 8 to the collector's raw table, 16 to the readings table.
inline int32_t FirmenSpMo = 0;
// GJahr of the row, as stored (Null included).
inline platform::vb::Variant FirmenGJahr;
// FirmenOrt and FirmenPLZ of the row; an empty column keeps the earlier value.
inline std::string FirmenOrt;
inline std::string FirmenPLZ;
// WerkName of the row as text.
inline std::string FirmenWerkName;

// Puts every global above, and the current meter AktZaehler, back to its start value.
void ResetMasterdataState();

}  // namespace orvo
