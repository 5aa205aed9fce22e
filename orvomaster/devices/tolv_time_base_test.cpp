/*
 * Checks which time base each firmware and Mandant get and when it is added to a device time.
 * TearDown resets foundation state so that the Mandant "1100" one test sets does not reach the
 * next.
 */
#include "orvomaster/devices/tolv_time_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

class TolvTimeBaseTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetFoundationState(); }
};

TEST_F(TolvTimeBaseTest, BaseByFirmwareAndMandant) {
  struct Case {
    std::string firmware;
    int32_t base;
  };
  // "V1.70" reads as 170 under the number rule; the base holds for both forms of a version.
  const std::vector<Case> cases = {
      {"V1.70", 252460800}, {"V1.65", 252460800}, {"V1.64", 0}, {"V1.73", 0}, {"V1.80", 0}, {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tolv_ZeitBasis(Tolv_FirmwareVersion(c.firmware)), c.base) << c.firmware;
  }
  // -1 lies in neither version range, so an empty firmware gets base 0.
  EXPECT_EQ(Tolv_FirmwareVersion(""), -1);
  EXPECT_EQ(Tolv_ZeitBasis(1.7), 252460800);
  EXPECT_EQ(Tolv_ZeitBasis(170), 252460800);

  MandantNr = "1100";
  EXPECT_EQ(Tolv_ZeitBasis(Tolv_FirmwareVersion("V2.10")), 883612800);
  // Under Mandant "1100" the version does not matter, even -1 for an empty firmware.
  EXPECT_EQ(Tolv_ZeitBasis(-1), 883612800);
}

TEST_F(TolvTimeBaseTest, BaseIsAddedUnlessTheShiftedTimeLiesAhead) {
  const int32_t now = DateToTm(platform::vb::Now());
  const int32_t base = 252460800;
  // now - base + base = now is not ahead, so the base is added; with +5 the shifted time is now -
  // 5.
  EXPECT_EQ(Tolv_ZeitBasisAnwenden(now - base, base), base);
  EXPECT_EQ(Tolv_ZeitBasisAnwenden(now - base + 5, base), base);
  // +60 shifts to now + 50, beyond the 10-second tolerance, so 0 is added.
  EXPECT_EQ(Tolv_ZeitBasisAnwenden(now - base + 60, base), 0);
  // A device time already current would land 8 years ahead.
  EXPECT_EQ(Tolv_ZeitBasisAnwenden(now, base), 0);
  EXPECT_EQ(Tolv_ZeitBasisAnwenden(now - base, 0), 0);
  EXPECT_EQ(Tolv_ZeitBasisAnwenden(0, base), 0);
}

}  // namespace
}  // namespace orvo
