#pragma once

#include <cstdint>
#include <vector>

// A two-dimensional array of doubles indexed (column, row), both from 0, as the RB6 readers
// and the quarter-hour raster pass readings around. A fresh array has no cells. An index
// outside the bounds raises platform::vb::VbError 9 (index outside the array), as the
// callers' loops expect.
namespace orvo {

class WerteFeld {
 public:
  WerteFeld() = default;
  // Columns 0 .. letzteSpalte and rows 0 .. letzteZeile, all 0.
  WerteFeld(int32_t letzteSpalte, int32_t letzteZeile) { ReDim(letzteSpalte, letzteZeile); }

  // Replaces the contents by zeros of the given bounds.
  void ReDim(int32_t letzteSpalte, int32_t letzteZeile);
  bool Leer() const { return spalten_ == 0; }
  // The upper bounds; -1 for an array without cells.
  int32_t LetzteSpalte() const { return spalten_ - 1; }
  int32_t LetzteZeile() const { return zeilen_ - 1; }

  double& operator()(int32_t spalte, int32_t zeile);
  double operator()(int32_t spalte, int32_t zeile) const;

  bool operator==(const WerteFeld&) const = default;

 private:
  int64_t Index(int32_t spalte, int32_t zeile) const;

  int32_t spalten_ = 0;
  int32_t zeilen_ = 0;
  std::vector<double> werte_;
};

}  // namespace orvo
