#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// The one-off repairs of the central stations Z2519 and Z2520, whose raw tables hold Modbus
// float values stored as the bit pattern of a whole number in fixed row ranges. Each of the
// three float rebuilds runs once per installation: it is skipped when its done marker is set
// (section "RohdatenReparatur" + Mandant of ".\Orvo.INI") or its guard cell already holds the
// converted value, and a guard cell that is missing or empty skips it with a log line. The
// marker is written when a rebuild ends without error, so the clearings of the overflow check,
// which zero the guard cell of Z2520 among others, never make a later press convert the same
// rows again.
namespace orvo {

// The three rebuilds.
enum class StationsNeuberechnung {
  kZ2519AbNr31307,        // Z2519 from Nr 31307 on, input 10; guard E010 of Nr 31307
  kZ2519Nr21043Bis24294,  // Z2519 Nr 21043 to 24294, inputs 9 to 45; guard E018 of Nr 21045
  kZ2520Nr17628Bis25096,  // Z2520 Nr 17628 to 25096, inputs 10 to 35; guard E021 of Nr 17628
};

// The key of a rebuild's done marker.
std::string NeuberechnungSchluessel(StationsNeuberechnung was);

// Runs rebuild `was` on `rohdaten` unless its marker or its guard says it is done. Returns
// the rows converted (0 when skipped); a negative result when the rebuild failed (no marker
// is written then, LetzterFehler says why).
int32_t StationsNeuberechnungAusfuehren(platform::db::Connection& rohdaten,
                                        StationsNeuberechnung was);

// "Z2520 Berechne Daten ": clears E010 to E048 of Z2519 rows 1 to 21043 and E010 to E035 of
// Z2520 rows 1 to 17627 (on every call) and runs the two range rebuilds. False when a
// clearing statement or a rebuild failed (LetzterFehler says why; the other steps still run).
bool Z2520BerechneDaten(platform::db::Connection& rohdaten);

}  // namespace orvo
