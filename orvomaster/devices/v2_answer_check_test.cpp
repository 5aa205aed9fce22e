/*
 * Checks the V2 answer check against frames with known sums, the 999 field and the bypass
 * addresses, and the recut of a noisy answer when no positions are given.
 */
#include "orvomaster/devices/v2_answer_check.h"

#include <gtest/gtest.h>

namespace orvo {
namespace {

TEST(AllgV2CommCheckCRC, JudgesTheCheckField) {
  struct Case {
    std::string answer;
    bool accepted;
  };
  const Case cases[] = {
      {"y0123;45;67;077x", true},  // 589 mod 256
      {"y0123;45;67;77x", true},   // both sides read with three digits
      {"y0123;45;67;078x", false}, {"y0123;45;67;999x", true}, {"y5302;45;67;000x", true},
      {"y5304;45;67;000x", true},  {"y5102;45;67;000x", true}, {"y0743;45;67;000x", true},
      {"y0744;45;67;000x", false}, {"y;1.0;12;000x", true},
  };
  for (const Case& c : cases) {
    std::string answer = c.answer;
    // Positive positions mean no recut, so the answer must come back unchanged.
    EXPECT_EQ(AllgV2CommCheckCRC(answer, 1, static_cast<int32_t>(answer.size())), c.accepted)
        << c.answer;
    EXPECT_EQ(answer, c.answer);
  }
}

TEST(AllgV2CommCheckCRC, RecutsBetweenTheLastMarksWithoutPositions) {
  // Only the last "y" through the last "x" is kept, so the earlier frame and the CR LF drop out.
  std::string answer = "y99;junk y0123;45;67;077x\r\n";
  EXPECT_TRUE(AllgV2CommCheckCRC(answer, 0, 0));
  EXPECT_EQ(answer, "y0123;45;67;077x");
}

}  // namespace
}  // namespace orvo
