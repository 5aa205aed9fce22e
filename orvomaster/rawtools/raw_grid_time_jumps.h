#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// "Zeitsprünge suchen" on the raw grid: clock errors (a Tm below the row before), record
// numbers that jump by more than 1, time gaps over 909 s (filled with empty rows at 900-s
// steps, one fewer than the whole quarter hours of the gap, ready for "Lücke berechnen") and
// record numbers that fall (memory overflow or restart). Each finding is marked red. Works on
// the grid only.
namespace orvo {

struct ZeitspruengeErgebnis {
  int32_t uhrzeitFehler = 0;  // T: clock errors and time gaps
  int32_t speicher = 0;       // M: record-number jumps and falls
  std::string listeA;         // the clock errors, each line ended by CR
  std::string listeB;         // the memory findings, each line ended by CR
  int32_t ersterBefund = 0;   // grid row of the first memory finding now (0: none)
};

// Runs both passes. In the second pass rows the search inserted (empty SatzNr) are not
// compared, and each other row is compared with the nearest row above it that has a SatzNr.
ZeitspruengeErgebnis ZeitspruengeSuchen(platform::ui::FlexGrid& grid);

// The two closing messages: the clock errors (or "Keine Zeitsprünge gefunden ") and, when
// there are any, the memory findings.
std::string UhrzeitMeldung(const ZeitspruengeErgebnis& e);
std::string SpeicherMeldung(const ZeitspruengeErgebnis& e);

}  // namespace orvo
