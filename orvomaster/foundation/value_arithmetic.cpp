#include "orvomaster/foundation/value_arithmetic.h"

#include <cmath>
#include <exception>
#include <string>

#include "platform/vb/convert.h"
#include "platform/vb/variant.h"

namespace orvo {

namespace vb = platform::vb;

void ZaehlerUeberlaufBerechnen(double alt, double& neu, double& diff, double impulse,
                               double impulsWertigkeit, int32_t stellen, bool& ueberlauf) {
  ueberlauf = false;
  // Variant arithmetic raises the run time's errors for a zero divisor and for overflow.
  diff = vb::CDbl(vb::Variant(impulse) / vb::Variant(impulsWertigkeit));
  neu = vb::CDbl(vb::Variant(alt) + vb::Variant(diff));
  if (stellen > 0) {
    // Read from "1E<stellen>" so the limit is exactly the decimal power.
    const double limit = vb::CDbl(vb::Variant("1E" + std::to_string(stellen)));
    if (neu > limit) {
      ueberlauf = true;
      neu = vb::CDbl(vb::Variant(alt) - vb::Variant(limit) + vb::Variant(diff));
    }
  }
}

namespace {

// One input type's linear scaling: `span` raw units starting at `offset` map onto `range`
// value units starting at `base`, resolved in 1020 steps.
struct AnalogScale {
  double span;
  double offset;
  double range;
  double base;
};

constexpr double kAnalogSteps = 1020;

}  // namespace

int16_t AnalogwertUmrechnen(double typ, double roh, double& wert) {
  if (typ < 3 || typ > 9) return -1;

  AnalogScale scale;
  if (typ == 3) {
    scale = {170, -40, 100, -50};
  } else if (typ == std::floor(typ)) {
    scale = {180, -30, 50, 0};
  } else {
    wert = roh;
    return 0;
  }
  try {
    const vb::Variant steps =
        (vb::Variant(roh) - vb::Variant(scale.offset)) / vb::Variant(scale.span / kAnalogSteps);
    wert = vb::CDbl(vb::Variant(scale.range / kAnalogSteps) * steps + vb::Variant(scale.base));
  } catch (const std::exception&) {
    return -2;
  }
  return 0;
}

}  // namespace orvo
