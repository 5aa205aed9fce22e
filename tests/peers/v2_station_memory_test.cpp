/*
 * Drives StationMemory through one ring of three positions and checks the fields of its "g0" and
 * "r0" answers, including wrap-around, positions beyond the ring and each fault mark.
 */
#include "tests/peers/v2_station_memory.h"

#include <gtest/gtest.h>

namespace peers {
namespace {

using Fields = std::vector<std::string>;

Fields Ask(StationMemory& memory, const std::string& command, const std::string& body) {
  Fields fields;
  // A silent answer becomes the single field "(silence)", so silence and an empty field list
  // compare differently.
  if (!memory.Answer(command, body, fields)) return {"(silence)"};
  return fields;
}

TEST(StationMemory, RingWrapsAndAnswersInformationAndRecords) {
  StationMemory memory;
  memory.SetFile(4, 3);
  EXPECT_EQ(Ask(memory, "g0", "g0;04;;"), (Fields{"0", "0", "0", "0", "0"}));
  EXPECT_EQ(Ask(memory, "r0", "r0;4;2;;"), (Fields{"2", "0"}));  // empty position
  // Adds times 900 to 3600 with values 1 to 4; the fourth lands on position 1.
  for (long long t = 900; t <= 3600; t += 900) memory.Add(4, t, {t / 900});
  // Four records in a ring of three: position 1 was overwritten, the oldest is 2.
  EXPECT_EQ(Ask(memory, "g0", "g0;04;;"), (Fields{"3", "1", "2", "3600", "1800"}));
  EXPECT_EQ(Ask(memory, "r0", "r0;4;1;;"), (Fields{"1", "3600", "4"}));
  EXPECT_EQ(Ask(memory, "g0", "g0;09;;"), (Fields{"0", "0", "0", "0", "0"}));  // no such file
  EXPECT_EQ(Ask(memory, "r0", "r0;4;4;;"), Fields{"(silence)"});               // beyond the ring

  memory.MakeUnreadable(4, 3);
  EXPECT_EQ(Ask(memory, "r0", "r0;4;3;;"), Fields{"(silence)"});
  memory.AnswerOtherPosition(1);
  // The one shifted read answers position 3 for a request for 2; the next read of 2 is unshifted.
  EXPECT_EQ(Ask(memory, "r0", "r0;4;2;;"), (Fields{"3", "2700", "3"}));
  EXPECT_EQ(Ask(memory, "r0", "r0;4;2;;"), (Fields{"2", "1800", "2"}));
  memory.Put(4, 3, StationRecord{5, {}});
  EXPECT_EQ(Ask(memory, "r0", "r0;4;3;;"), (Fields{"3", "5"}));
  EXPECT_EQ(Ask(memory, "G1", "G1;;"), Fields{"(silence)"});
}

}  // namespace
}  // namespace peers
