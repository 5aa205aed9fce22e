#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

// The diagram definitions of the basis database: DIAGRAMME holds a diagram as one row whose
// list columns carry one ";" field per curve, DiaZuOrdnung one row per curve. Everything here
// works through DAO on daoBasis.
namespace orvo {

// One curve of a diagram. LZNr 0 marks a curve that is not used.
struct DiagrammKurve {
  int32_t LZNr = 0;    // meter number
  uint8_t Quelle = 0;  // source kind
  int32_t Farbe = 0;   // colour
  std::string Einh;    // unit text
  int32_t Jahr = 0;
  int16_t Ta = 0;  // tariff number
};

// One diagram: its name and its 31 curve slots.
struct DiagrammTyp {
  std::string DName;
  std::array<DiagrammKurve, 31> Kurven;
};

// Reads the DIAGRAMME row `dSatzNr` into `diagramm`: the name and, for each curve i, field i of
// the list columns. A field that is empty, no number or out of the member's range leaves the
// member as it was; Einh takes its field as it is. Returns 0 when read, -1 when there is no
// such row or the row could not be selected (LetzterFehler then holds the text).
int16_t DiagrammLaden(int32_t& dSatzNr, DiagrammTyp& diagramm);

// Saves `diagramm` under `dSatzNr`: its name into DIAGRAMME (a new row, whose number is handed
// back in dSatzNr, when there is none with it; the list columns are not written) and its
// used curves as the DiaZuOrdnung rows of the diagram, in one transaction. Returns 0 when
// saved, -1 when the DIAGRAMME row could not be written, -2 when the curve rows could not be
// (the transaction is then rolled back); LetzterFehler holds the text.
int16_t DiagrammSpeichern(platform::vb::Variant& dSatzNr, DiagrammTyp& diagramm);

// Writes the DiaZuOrdnung rows of every named diagram from its DIAGRAMME lists; unnamed
// diagrams keep theirs. Opens daoBasis first when it is not open and returns when that fails.
// An error ends the conversion with its text in LetzterFehler.
void DiagrammeNeuSpeichern();

}  // namespace orvo
