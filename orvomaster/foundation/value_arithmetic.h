#pragma once

#include <cstdint>

namespace orvo {

// Advances a counter register by a number of pulses. diff := impulse / impulsWertigkeit
// and neu := alt + diff; when stellen > 0 and neu is above 10^stellen, the register rolled
// over once: neu := alt - 10^stellen + diff and ueberlauf := true. A reading equal to
// 10^stellen stays as it is. Traps nothing: an impulsWertigkeit of 0 raises VbError 11
// (6 when impulse is 0 too) to the caller, whose handler deals with it.
void ZaehlerUeberlaufBerechnen(double alt, double& neu, double& diff, double impulse,
                               double impulsWertigkeit, int32_t stellen, bool& ueberlauf);

// Scales a raw analog reading of input type 3 to 9 over 1020 steps into `wert`. Type 3:
// (roh + 40) * 100 / 170 - 50; types 4 to 9: (roh + 30) * 50 / 180; a type between 3 and 9
// that is not whole copies roh. Returns 0 done, -1 for a type outside 3 to 9 and -2 when the
// calculation overflows; `wert` is written only on 0.
int16_t AnalogwertUmrechnen(double typ, double roh, double& wert);

}  // namespace orvo
