#include "tests/peers/tolv_frame.h"

#include <gtest/gtest.h>

namespace peers {
namespace {

TEST(TolvFrame, BuildsTheDocumentedFrameWithItsDecimalChecksum) {
  // Installation 5, node 12, function 8, file 0, number 1, data "0": checksum 048, the code
  // of "0".
  EXPECT_EQ(TolvAnswerFrame(5, 12, 8, 0, 1, "0"), "y0005001208000480000000010x");
  EXPECT_EQ(TolvAnswerFrame(5, 12, 8, 0, 1, "").size(), 26u);
  EXPECT_EQ(TolvAnswerFrame(5, 12, 8, 0, 1, "", 1).substr(13, 3), "001");
  EXPECT_EQ(DecimalSum("", 3), "000");
  EXPECT_EQ(DecimalSum("\xff\xff\xff\xff", 3), "020");  // 1020: bytes count unsigned
  EXPECT_EQ(DecimalSum("zzzzzzzzzz", 2), "20");         // 1220 modulo 100
}

TEST(TolvFrame, TakesRequestsOutOfPreamblesDoubledFramesAndPieces) {
  const std::string frame = "y0005001208000480000000010x";
  std::string buffer = "WWWW" + frame + "WWWW" + "    " + frame + "    " + frame + "   ";
  std::vector<TolvRequest> got = TakeTolvRequests(buffer);
  ASSERT_EQ(got.size(), 3u);
  for (const TolvRequest& r : got) {
    EXPECT_EQ(r.frame, frame);
    EXPECT_EQ(r.installation, 5);
    EXPECT_EQ(r.node, 12);
    EXPECT_EQ(r.function, 8);
    EXPECT_EQ(r.file, 0);
    EXPECT_EQ(r.number, 1);
    EXPECT_EQ(r.data, "0");
    EXPECT_TRUE(r.checksum_ok);
  }
  EXPECT_EQ(buffer, "");

  // Noise with a "y" that begins no header is skipped; a half request waits for the rest.
  buffer = "yes?" + frame.substr(0, 20);
  EXPECT_TRUE(TakeTolvRequests(buffer).empty());
  buffer += frame.substr(20);
  got = TakeTolvRequests(buffer);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].frame, frame);

  buffer = "y0005001208000470000000010x";  // checksum one off
  got = TakeTolvRequests(buffer);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_FALSE(got[0].checksum_ok);
}

}  // namespace
}  // namespace peers
