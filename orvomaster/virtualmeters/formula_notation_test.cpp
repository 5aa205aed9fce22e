/*
 * Checks both the returned text and the caller's string: a mixed portal formula converts, a plain
 * one stays as it is, and "max" loses its x too.
 */
#include "orvomaster/virtualmeters/formula_notation.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo {
namespace {

TEST(FormulaNotationTest, ThePortalSignsBecomeTheEvaluatorsInTheCallersText) {
  struct Fall {
    std::string portal, erwartet;
  };
  for (const Fall& f : {Fall{"Z01xZ02\xC3\xB7" "4", "Z01*Z02/4"}, Fall{"Z1+Z2", "Z1+Z2"},
                        Fall{"max(Z1)", "ma*(Z1)"}}) {
    std::string formel = f.portal;
    EXPECT_EQ(FormelZeichenErsetzen(formel), f.erwartet);
    EXPECT_EQ(formel, f.erwartet);
  }
}

}  // namespace
}  // namespace orvo
