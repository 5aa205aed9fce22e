// build/orvomaster/virtualmeters/virtual_meter_benchmark: the computation of all virtual meters
// (50 formula meters of 5 parts each, a backlog of 5000 quarter hours in 15-minute files)
// against reading the same part files for the same period alone, in one run.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/p15_file.h"
#include "orvomaster/masterdata/meter_quarter_hours.h"
#include "orvomaster/virtualmeters/computation_service.h"
#include "orvomaster/virtualmeters/testing/vbz_basis.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kZaehler = 50;
constexpr int kTeile = 5;
constexpr int kSlots = 5000;

double Sekunden(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  using orvo::testing::kT0;
  orvo::testing::VbzBasis basis;
  // Samples from kT0 + 900 on: each meter is needed from kT0 + 4500 for 5000 slots.
  const std::vector<int32_t> werte(kSlots + 5, 150);
  for (int z = 0; z < kZaehler; ++z) {
    std::vector<int32_t> teile;
    for (int t = 0; t < kTeile; ++t) {
      const int32_t lznr = 1000 + z * kTeile + t;
      basis.Teil(lznr, werte, "virtuell", 60);
      teile.push_back(lznr);
    }
    const int32_t lznr = 100 + z;
    basis.Formelzaehler(z + 1, lznr, "VBZ" + std::to_string(z + 1), "Z1+Z2-Z3*2+Z4/2+Z5", teile);
    orvo::RB_15pDateiAnlegenMitPfad(orvo::testing::VbzBasis::P15(lznr), kT0 + 4500, 60, 0);
  }

  // The floor: every part's values of the period, read as the computation reads them.
  double boden = 1e9;
  for (int runde = 0; runde < 2; ++runde) {
    const Clock::time_point start = Clock::now();
    for (int z = 0; z < kZaehler; ++z) {
      orvo::WerteFeld d(kTeile, kSlots);
      for (int t = 1; t <= kTeile; ++t) {
        int32_t von = kT0 + 4500, bis = kT0 + 4500 + 900 * kSlots;
        orvo::RB_15MinWerteInSpalte(1000 + z * kTeile + t - 1, von, bis, d, t);
      }
    }
    boden = std::min(boden, Sekunden(start));
  }

  const Clock::time_point start = Clock::now();
  const orvo::VbzLauf lauf = orvo::VirtuelleZaehlerBerechnen();
  const double dienst = Sekunden(start);
  const double slots = double(kZaehler) * kSlots;
  std::printf("%d virtual meters of %d parts, %d slots each: computed %d, refused %d\n", kZaehler,
              kTeile, kSlots, lauf.berechnet, lauf.abgelehnt);
  std::printf("service     %.3f s (%.0f slots/s)\n", dienst, slots / dienst);
  std::printf("parts read  %.3f s (%.0f slots/s)\n", boden, slots / boden);
  std::printf("ratio       %.2f (target 2)\n", dienst / boden);
  return 0;
}
