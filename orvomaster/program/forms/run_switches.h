#pragma once

#include <array>
#include <cstdint>

// The run switches of the frame "Daten holen" (Frame13): four check boxes whose state is
// stored in ".\Orvo.INI", section "ADOMaster" & MandantSuffix, the moment they change, so
// that the next start finds it again.
namespace orvo {

// One check box and its INI key.
struct LaufSchalter {
  const char* box;      // objectName of the check box
  const char* caption;  // its caption
  const char* key;      // its INI key
  // The value is written as VB's Str does: a blank in front of a number that is not negative.
  bool mitBlank;
};

// Chk_MESZ, Chk_Uhrzeitsetzen, chkOnline and chkQuelm_MBusLesen, in this order.
const std::array<LaufSchalter, 4>& LaufSchalterListe();

// Writes `wert` (0 or 1) under the switch's key; the result of the write is not looked at, as
// the program never did.
void LaufSchalterSpeichern(const LaufSchalter& schalter, int32_t wert);

}  // namespace orvo
