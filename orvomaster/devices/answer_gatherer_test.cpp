/*
 * Tests AnswerGatherer piece by piece against a plain search of the whole text after every piece.
 * The random texts are made so that marks straddle piece boundaries and overlap. A second test
 * checks the size cap.
 */
#include "orvomaster/devices/answer_gatherer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/vb/strings.h"

namespace orvo {
namespace {

// The frame as the reads found it by searching the whole text after every piece.
struct Found {
  int32_t start = 0;
  int32_t end = 0;
};
// The frame by whole-text search: the last end mark, then the last start mark lying within the
// text up to the end mark's first character.
Found Reference(const std::string& text, const std::string& start_mark,
                const std::string& end_mark) {
  Found f;
  f.end = platform::vb::InStrRev(text, end_mark);
  f.start = f.end > 0 ? platform::vb::InStrRev(text, start_mark, f.end) : 0;
  return f;
}

TEST(AnswerGatherer, FindsTheFrameOfAWholeSearchPieceByPiece) {
  // A fixed seed, so every run feeds the same texts.
  std::mt19937 random(7);
  // Few letters, so the marks occur, overlap and split across pieces often.
  const std::string letters = "yx0;4y2";
  const std::string start_marks[] = {"y", "y0042", "y0"};
  for (int round = 0; round < 3000; ++round) {
    const std::string& start_mark = start_marks[round % 3];
    // Every fifth round a two-byte end mark, which can be cut between two pieces.
    const std::string end_mark = round % 5 == 0 ? "x;" : "x";
    AnswerGatherer gatherer(start_mark, end_mark);
    std::string text;
    const int pieces = 1 + static_cast<int>(random() % 8);
    for (int p = 0; p < pieces; ++p) {
      std::string piece;
      const int length = static_cast<int>(random() % 6);
      for (int i = 0; i < length; ++i) piece += letters[random() % letters.size()];
      // Every seventh round each piece ends in "y0042", which holds all three start marks.
      if (round % 7 == 0) piece += "y0042";
      text += piece;
      const bool complete = gatherer.Append(piece);
      const Found expected = Reference(text, start_mark, end_mark);
      ASSERT_EQ(complete, expected.start > 0) << text;
      ASSERT_EQ(gatherer.EndPosition(), expected.end) << text;
      if (complete) {
        ASSERT_EQ(gatherer.StartPosition(), expected.start) << text;
        ASSERT_EQ(gatherer.Frame(),
                  text.substr(expected.start - 1, expected.end - expected.start + end_mark.size()))
            << text;
      }
    }
  }
}

TEST(AnswerGatherer, KeepsNoMoreThanTheCap) {
  AnswerGatherer gatherer("y", "x");
  const std::string chunk(1000, '0');
  // 65 chunks make 65000 bytes; the 66th keeps only 536 and reaches 65536. No end mark ever
  // arrives, so each Append is false.
  for (int i = 0; i < 70 && !gatherer.Full(); ++i) EXPECT_FALSE(gatherer.Append(chunk));
  EXPECT_TRUE(gatherer.Full());
  EXPECT_EQ(gatherer.text().size(), kMaxAnswerBytes);
  // A frame that no longer fits is not seen.
  EXPECT_FALSE(gatherer.Append("y1x"));
  EXPECT_EQ(gatherer.text().size(), kMaxAnswerBytes);
}

}  // namespace
}  // namespace orvo
