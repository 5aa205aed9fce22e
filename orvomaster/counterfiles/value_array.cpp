/*
 * Holds a two-dimensional array of doubles in one vector, row after row.
 */
#include "orvomaster/counterfiles/value_array.h"

#include "platform/vb/error.h"

namespace orvo {

void WerteFeld::ReDim(int32_t letzteSpalte, int32_t letzteZeile) {
  if (letzteSpalte < 0 || letzteZeile < 0) platform::vb::Raise(9);
  // The bounds are inclusive: 2 and 1 give 3 columns, 2 rows and 6 zeros.
  spalten_ = letzteSpalte + 1;
  zeilen_ = letzteZeile + 1;
  werte_.assign(static_cast<size_t>(spalten_) * static_cast<size_t>(zeilen_), 0.0);
}

int64_t WerteFeld::Index(int32_t spalte, int32_t zeile) const {
  if (spalte < 0 || spalte >= spalten_ || zeile < 0 || zeile >= zeilen_) platform::vb::Raise(9);
  // With 3 columns, cell (1, 1) lies at 1 x 3 + 1 = 4.
  return static_cast<int64_t>(zeile) * spalten_ + spalte;
}

double& WerteFeld::operator()(int32_t spalte, int32_t zeile) {
  return werte_[Index(spalte, zeile)];
}

double WerteFeld::operator()(int32_t spalte, int32_t zeile) const {
  return werte_[Index(spalte, zeile)];
}

}  // namespace orvo
