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
      // Identification digits first, then the hexadecimal digits of a 9006 search, one by one.
      {9006, "0FFFFFFFFFFFFFFF", 0, "00FFFFFFFFFFFFFF"},
      {9006, "12345678FFFFFFFF", 0, "123456780FFFFFFF"},
      {9006, "123456780000FFFF", 0, "1234567800000FFF"},
      {9006, "123456780FFFFFFF", 0, "1234567800FFFFFF"},
      {9006, "12345678000009FF", 1, "1234567800000AFF"},
      {9006, "1234567800000DFF", 1, "1234567800000EFF"},
      // Past E a digit is the wildcard again and the walk carries on to the left: F is no value
      // of its own, since a slave takes it as the wildcard of its digit.
      {9006, "1234567800000EFF", 1, "1234567800001FFF"},
      {9006, "123456780000EFFF", 1, "123456780001FFFF"},
      {9006, "12345678A5FF0EFF", 1, "12345678A5FF1FFF"},  // digits F pass
      {9006, "12345678EFFFFFFF", 1, "12345679FFFFFFFF"},
      {9006, "1234567800FE01FE", 1, "1234567800FE02FF"},
      {9006, "1234567800FEFEFE", 1, "1234567801FFFFFF"},
      {9006, "99999999EFFFFFFF", 1, "FFFFFFFFFFFFFFFF"},  // run through
      // A fabrication number after them is stepped as decimal digits again.
      {9006, "12345678C514000499999999", 1, "12345678C5140005FFFFFFFF"},
      // Every other search steps these positions as decimal digits.
      {9007, "12345678000009FF", 1, "1234567800001FFF"},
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

namespace mbus {
namespace {

// A search on a channel without threads: its frames are skipped, so every step reads as
// silence, and the search control steps on at once.
struct SilentSearch {
  explicit SilentSearch(std::vector<std::unique_ptr<MBChannelJob>> jobs)
      : channel(kMBusChannelCount) {
    MBusLockGuard lock(MBusLockJobQueue);
    channel.jobQueue = std::move(jobs);
    channel.stepNumber = 1;
  }
  // One step; the code of the job it left current (0 when the script ended).
  int32_t Step() {
    MBusLockGuard lock(MBusLockJobQueue);
    if (channel.ExecuteScriptStep() == 0) return 0;
    return channel.currentJob ? channel.currentJob->code : -1;
  }
  MBChannelJob& Job1() { return *channel.jobQueue[0]; }
  MBChannel channel;
};

std::unique_ptr<MBChannelJob> SearchJob(int32_t code, int32_t parameter,
                                        const std::string& mask = "",
                                        const std::string& endMask = "") {
  auto job = std::make_unique<MBChannelJob>();
  job->code = code;
  job->parameter = parameter;
  job->data = mask;
  job->data2 = endMask;
  return job;
}

std::vector<std::unique_ptr<MBChannelJob>> Queue(std::unique_ptr<MBChannelJob> first) {
  std::vector<std::unique_ptr<MBChannelJob>> jobs;
  jobs.push_back(std::move(first));
  jobs.push_back(SearchJob(9000, 253));
  jobs.push_back(SearchJob(9001, 0));
  return jobs;
}

TEST(SearchControlTest, SilentAddressesGetTheirRetriesAndThePrimarySearchEndsAfter250) {
  SilentSearch search(Queue(SearchJob(9005, 0)));
  search.channel.SCRSlaveSearchTimeoutRetries = 2;
  // The address each step asked, until the script ends.
  std::vector<int32_t> addresses;
  for (int i = 0; i < 1000 && search.Step() == 9005; ++i) {
    addresses.push_back(search.Job1().parameter);
  }
  // Two SND_NKE steps for each address from 0 to 250.
  ASSERT_EQ(addresses.size(), 2u * 251);
  EXPECT_EQ(std::vector<int32_t>(addresses.begin(), addresses.begin() + 5),
            (std::vector<int32_t>{0, 0, 1, 1, 2}));
  EXPECT_EQ(addresses.back(), 250);
  EXPECT_TRUE(search.channel.jobQueue.empty());
}

TEST(SearchControlTest, EighteenCharacterMasksRunThroughEveryBusAddressUpTo250) {
  SilentSearch search(Queue(SearchJob(9006, 0x52, "9FFFFFFFFFFFFFFF00")));
  ASSERT_EQ(search.Step(), 9006);
  ASSERT_EQ(search.Step(), 9006);
  EXPECT_EQ(search.Job1().data, "0FFFFFFFFFFFFFFF01");
  search.Job1().data = "9FFFFFFFFFFFFFFFFA";
  EXPECT_EQ(search.Step(), 9001);  // past FAh the search deselects and ends
  EXPECT_EQ(search.Step(), 0);
}

TEST(SearchControlTest, IdentificationSearchStopsAtItsEndMask) {
  SilentSearch search(Queue(SearchJob(9008, 0x52, "12345670FFFFFFFF", "12345672FFFFFFFF")));
  ASSERT_EQ(search.Step(), 9008);
  ASSERT_EQ(search.Step(), 9008);
  EXPECT_EQ(search.Job1().data, "12345671FFFFFFFF");
  EXPECT_EQ(search.Step(), 9001);
  EXPECT_EQ(search.Job1().data, "12345672FFFFFFFF");
  EXPECT_EQ(search.Step(), 0);
}

}  // namespace
}  // namespace mbus
