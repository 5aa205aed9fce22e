#include <gtest/gtest.h>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/slave_list_line.h"

namespace mbus {
namespace {

// A channel without threads whose queue holds one search job of `code`.
std::unique_ptr<MBChannel> SearchChannel(int32_t code) {
  auto channel = std::make_unique<MBChannel>(kMBusChannelCount);
  auto job = std::make_unique<MBChannelJob>();
  job->code = code;
  channel->jobQueue.push_back(std::move(job));
  return channel;
}

TEST(AddressSearchTest, SecondaryMasksStepDeeperAndToTheNextValue) {
  struct Case {
    int32_t search;
    std::string mask;
    int32_t next;
    std::string stepped;
  };
  const Case cases[] = {
      {9007, "0FFFFFFFFFFFFFFF", 0, "00FFFFFFFFFFFFFF"},
      {9007, "0FFFFFFFFFFFFFFF", 1, "1FFFFFFFFFFFFFFF"},
      {9007, "9FFFFFFFFFFFFFFF", 1, "FFFFFFFFFFFFFFFF"},  // run through
      {9007, "1239FFFFFFFFFFFF", 1, "124FFFFFFFFFFFFF"},
      // Identification digits first, then the hexadecimal pairs of a 9006 search.
      {9006, "0FFFFFFFFFFFFFFF", 0, "00FFFFFFFFFFFFFF"},
      {9006, "12345678FFFFFFFF", 0, "1234567800FFFFFF"},
      {9006, "123456780000FFFF", 0, "12345678000000FF"},
      {9006, "12345678000009FF", 1, "1234567800000AFF"},
      // Version 0E becomes 0F, and the carry steps the manufacturer pair too.
      {9006,
       "123456780000"
       "0EFF",
       1,
       "123456780001"
       "0FFF"},
      // A pair of two wildcards is passed over.
      {9006, "12345678A5FF0EFF", 1, "12345678A6FF0FFF"},
      // Eighteen characters step the first sixteen; the bus address stays.
      {9007, "0FFFFFFFFFFFFFFF05", 1, "1FFFFFFFFFFFFFFF05"},
  };
  for (const Case& c : cases) {
    auto channel = SearchChannel(c.search);
    std::string mask = c.mask;
    channel->StepSecondaryMask(mask, static_cast<int32_t>(mask.size()), c.next);
    EXPECT_EQ(mask, c.stepped) << c.search << " " << c.mask << " next " << c.next;
  }
}

TEST(AddressSearchTest, AMaskWithoutWildcardsStepsOnAndWritesItsErrorLine) {
  auto channel = SearchChannel(9006);
  channel->SCRSlaveSearchListWithErrorMessages = 1;
  std::string mask = "1234567824C50107";
  channel->StepSecondaryMask(mask, 16, 0);
  EXPECT_EQ(mask, "1234567824C50108");
  MBusLockGuard lock(MBusLockResultList);
  ASSERT_EQ(channel->resultList.size(), 1u);
  // "500", the mask's identification, three letters, "0", version 01, medium 07, wildcards.
  const std::string& line = channel->resultList[0];
  EXPECT_EQ(line.size(), 51u);
  EXPECT_EQ(line.substr(0, 11), "50012345678");
  EXPECT_EQ(line.substr(14, 5), "00107");
  EXPECT_EQ(line.substr(19), std::string(32, 'F'));
}

TEST(AddressSearchTest, IdentificationMasksStepOnlyTheirFirstEightDigits) {
  struct Case {
    std::string mask;
    int32_t next;
    std::string stepped;
  };
  const Case cases[] = {
      {"0FFFFFFFFFFFFFFF", 0, "00FFFFFFFFFFFFFF"},
      {"0FFFFFFFFFFFFFFF", 1, "1FFFFFFFFFFFFFFF"},
      {"12345678FFFFFFFF", 0, "12345679FFFFFFFF"},  // no wildcard: the next value
      {"99999999FFFFFFFF", 1, "FFFFFFFFFFFFFFFF"},
  };
  for (const Case& c : cases) {
    auto channel = SearchChannel(9008);
    std::string mask = c.mask;
    channel->StepIdentMask(mask, 16, c.next);
    EXPECT_EQ(mask, c.stepped) << c.mask << " next " << c.next;
  }
}

TEST(AddressSearchTest, SlaveListLinesHaveTheirFixedLayout) {
  MBTelegram answer;
  answer.aField = 5;
  answer.ident = 0x12082058;
  answer.manufacturerText = "LGB";
  answer.version = 64;
  answer.medium = 3;
  EXPECT_EQ(SlaveListLine(answer),
            "00512082058LGB06403FFFFFFFFFFFFFFFFFFFFFFFF"
            "FFFFFFFF");
  answer.medium = 123;  // a code of 100 or more keeps its first two digits
  EXPECT_EQ(SlaveListLine(answer).substr(14, 5), "06412");
  EXPECT_EQ(PrimaryErrorLine(7), "507FFFFFFFFUNK00000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
  EXPECT_EQ(SecondaryErrorLine(9007, "123456789012345678901234"),
            "500FFFFFFFFUNK00000123456789012345678901234FFFFFFFF");
  EXPECT_EQ(SecondaryErrorLine(9007, "0FFFFFFFFFFFFFFF"), "500");
  const std::string withFabrication = SecondaryErrorLine(9006, "1234567824C5010787654321");
  EXPECT_EQ(withFabrication.size(), 51u);
  EXPECT_EQ(withFabrication.substr(19), std::string(24, 'F') + "87654321");
}

}  // namespace
}  // namespace mbus
