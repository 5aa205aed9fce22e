#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/slave_list_line.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/engine/testing/simulated_search.h"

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
      // Identification digits first; then in a 9006 search, below a collision at a whole
      // number, whole byte values: the version (00 .. FE), below a collision there the medium,
      // then the manufacturer's high and low byte.
      {9006, "0FFFFFFFFFFFFFFF", 0, "00FFFFFFFFFFFFFF"},
      {9006, "12345678FFFFFFFF", 0, "12345678FFFF00FF"},
      {9006, "12345678FFFF0EFF", 1, "12345678FFFF0FFF"},  // F is a value like any other
      {9006, "12345678FFFF0FFF", 0, "12345678FFFF0F00"},  // its first collision is walked below
      {9006, "12345678FFFF2A00", 0, "1234567800FF2A00"},
      {9006, "1234567800FF2A00", 0, "1234567800002A00"},
      {9006, "12345678FFFF2AFE", 1, "12345678FFFF2BFF"},  // the medium ran through
      // The version ran through: the number's next value.
      {9006, "12345678FFFFFEFF", 1, "12345679FFFFFFFF"},
      {9006, "99999999FFFFFEFF", 1, "FFFFFFFFFFFFFFFF"},  // run through
      // A fabrication number after them is stepped as decimal digits, below a collision at the
      // manufacturer's low byte.
      {9006, "12345678C5140004FFFFFFFF", 0, "12345678C51400040FFFFFFF"},
      {9006, "12345678C514000499999999", 1, "12345678C5150004FFFFFFFF"},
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
  EXPECT_EQ(mask, "1234567824C60107");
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

namespace mbus {
namespace {

using testing::SimulatedSearch;
using testing::SlaveListHeads;

using Meter = testing::LineMeter;
using SearchResult = testing::LineSearchResult;

constexpr uint32_t kEFE = 0x14C5;
constexpr uint32_t kLGB = 0x30E2;

// Slaves that take an F digit of a selection as the wildcard of that digit in every field (the
// engine's slave emulation), and slaves that compare manufacturer, version and medium byte by
// byte with FFh as the only wildcard there (EN 13757-3).
enum class Slaves { kDigitWildcards, kWholeBytes };

const char* Name(Slaves kind) {
  return kind == Slaves::kDigitWildcards ? "digit-wildcard slaves" : "whole-byte slaves";
}

// Runs a secondary search with CI 52h and error lines over the meters on a simulated line.
SearchResult Search(const std::vector<Meter>& meters, Slaves kind) {
  return testing::SearchLine(meters, kind == Slaves::kWholeBytes);
}

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// Three meters of one number and manufacturer with versions 01h, 0Fh and F0h; two alike in all
// but the medium, 07h and 04h, at one primary address; two more.
const std::vector<Meter> kSevenMeters = {
    {"EFE_Engelmann-WaterStar", 1, 0x12345671, kEFE, 0x01, 0x04},
    {"ELS_Elster-F96-Plus", 2, 0x12345671, kEFE, 0x0F, 0x03},
    {"ACW_Itron-BM-plus-m", 3, 0x12345671, kEFE, 0xF0, 0x07},
    {"LGB_G350", 9, 0x12345678, kLGB, 0x40, 0x07},
    {"abb_f95", 9, 0x12345678, kLGB, 0x40, 0x04},
    {"tecson", 5, 0x12345673, 0, 0x10, 0x01},
    {"SEN_Pollustat", 7, 0x22345678, 0, 0x06, 0x0D},
};
// Address, number, manufacturer, version and medium in decimal, as the slave list shows them.
const std::vector<std::string> kSevenHeads = {
    "00112345671EFE00104", "00212345671EFE01503", "00312345671EFE24007", "00912345678LGB06407",
    "00912345678LGB06404", "00512345673TEC01601", "00722345678SEN00613"};

// Every meter once, on either kind of line, within the selections the walk may spend there:
// the whole values of a byte where meters collide cost up to 255 selections on whole-byte
// slaves, its digits far fewer on digit-wildcard slaves.
TEST(SecondarySearchLineTest, FindsTheSevenMetersOnceOnEitherKindOfLine) {
  // The walk's own count on this line: a change that makes it walk more on lines whose slaves
  // all compare one way shows here.
  const struct {
    Slaves kind;
    size_t maxSelections;
    size_t walked;
  } cases[] = {{Slaves::kDigitWildcards, 1800, 1610}, {Slaves::kWholeBytes, 3000, 845}};
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    const SearchResult r = Search(kSevenMeters, c.kind);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count();
    std::cout << Name(c.kind) << ": " << r.selections << " selections, " << ms << " ms\n";
    ASSERT_TRUE(r.ended) << Name(c.kind);
    EXPECT_EQ(Sorted(r.meters), Sorted(kSevenHeads)) << Name(c.kind);
    EXPECT_LE(r.selections, c.maxSelections) << Name(c.kind);
    EXPECT_LE(r.selections, c.walked) << Name(c.kind);
    // Whole-byte slaves alike in no address are all told apart; on the other line only the
    // medium 0Fh below the pair 07h/04h may hide a further meter.
    if (c.kind == Slaves::kWholeBytes) {
      EXPECT_TRUE(r.errors.empty()) << r.errors.front();
    }
  }
}

// Meters of one number and manufacturer that share a version digit. A walk that never takes a
// digit F as a value below a digit that heard two meters loses the 1Fh meter among digit-wildcard
// slaves; whole-byte slaves answer version 1Fh alone.
TEST(SecondarySearchLineTest, FindsAVersionWithAnFDigitBesideTwoMetersOfItsTen) {
  const std::vector<Meter> meters = {
      {"EFE_Engelmann-WaterStar", 1, 0x12345671, kEFE, 0x10, 0x04},
      {"ELS_Elster-F96-Plus", 2, 0x12345671, kEFE, 0x11, 0x04},
      {"ACW_Itron-BM-plus-m", 3, 0x12345671, kEFE, 0x1F, 0x07},
  };
  const struct {
    Slaves kind;
    size_t walked;  // the walk's own count on this line
  } cases[] = {{Slaves::kDigitWildcards, 845}, {Slaves::kWholeBytes, 335}};
  for (const auto& [kind, walked] : cases) {
    const SearchResult r = Search(meters, kind);
    std::cout << Name(kind) << ": " << r.selections << " selections\n";
    ASSERT_TRUE(r.ended) << Name(kind);
    EXPECT_LE(r.selections, walked) << Name(kind);
    EXPECT_EQ(Sorted(r.meters),
              (std::vector<std::string>{"00112345671EFE01604", "00212345671EFE01704",
                                        "00312345671EFE03107"}))
        << Name(kind);
  }
}

// Media 04h, 07h and 0Fh under one number, manufacturer and version. Whole-byte slaves answer
// medium 0Fh alone. Among digit-wildcard slaves every mask that hears the 0Fh meter hears the
// others too: the search lists the two it can single out and says in an error line that the
// mask with medium 0Fh could not be split.
TEST(SecondarySearchLineTest, AMeterNoSelectionHearsAloneGetsAnErrorLine) {
  const std::vector<Meter> meters = {
      {"EFE_Engelmann-WaterStar", 1, 0x12345671, kEFE, 0x01, 0x04},
      {"ELS_Elster-F96-Plus", 2, 0x12345671, kEFE, 0x01, 0x07},
      {"ACW_Itron-BM-plus-m", 3, 0x12345671, kEFE, 0x01, 0x0F},
  };
  const SearchResult whole = Search(meters, Slaves::kWholeBytes);
  ASSERT_TRUE(whole.ended);
  EXPECT_EQ(Sorted(whole.meters),
            (std::vector<std::string>{"00112345671EFE00104", "00212345671EFE00107",
                                      "00312345671EFE00115"}));
  EXPECT_TRUE(whole.errors.empty());

  const SearchResult digits = Search(meters, Slaves::kDigitWildcards);
  ASSERT_TRUE(digits.ended);
  EXPECT_EQ(Sorted(digits.meters),
            (std::vector<std::string>{"00112345671EFE00104", "00212345671EFE00107"}));
  // "500", the mask's number, its manufacturer read from the mask, "0", version 01, medium 0Fh
  // as 15.
  EXPECT_TRUE(std::any_of(digits.errors.begin(), digits.errors.end(), [](const std::string& head) {
    return head.compare(0, 11, "50012345671") == 0 && head.compare(14, 5, "00115") == 0;
  })) << ::testing::PrintToString(digits.errors);
}

// Meters whose version 1Fh and medium 0Fh both hold an F beside meters that differ from them
// only there: digit-wildcard slaves give no selection that hears the 1Fh/0Fh meter alone, so
// its mask gets an error line and the meter is not left out in silence; whole-byte slaves
// answer it alone.
TEST(SecondarySearchLineTest, AMeterWithFDigitsInTwoBytesIsFoundOrGetsItsErrorLine) {
  const Meter hidden = {"ACW_Itron-BM-plus-m", 3, 0x12345671, kEFE, 0x1F, 0x0F};
  const struct {
    const char* was;
    std::vector<Meter> meters;
    std::vector<std::string> found;  // on digit-wildcard slaves
  } cases[] = {
      {"beside 11h/0Fh and 1Fh/07h",
       {{"EFE_Engelmann-WaterStar", 1, 0x12345671, kEFE, 0x11, 0x0F},
        {"ELS_Elster-F96-Plus", 2, 0x12345671, kEFE, 0x1F, 0x07},
        hidden},
       {"00112345671EFE01715", "00212345671EFE03107"}},
      {"beside 11h/04h and 1Fh/07h",
       {{"EFE_Engelmann-WaterStar", 1, 0x12345671, kEFE, 0x11, 0x04},
        {"ELS_Elster-F96-Plus", 2, 0x12345671, kEFE, 0x1F, 0x07},
        hidden},
       {"00112345671EFE01704", "00212345671EFE03107"}},
      {"beside 10h/04h, 1Fh/03h and 2Fh/F3h",
       {{"EFE_Engelmann-WaterStar", 1, 0x12345671, kEFE, 0x10, 0x04},
        {"ELS_Elster-F96-Plus", 2, 0x12345671, kEFE, 0x1F, 0x03},
        {"tecson", 4, 0x12345671, kEFE, 0x2F, 0xF3},
        hidden},
       {"00112345671EFE01604", "00212345671EFE03103", "00412345671EFE04724"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.was);
    const SearchResult digits = Search(c.meters, Slaves::kDigitWildcards);
    ASSERT_TRUE(digits.ended);
    EXPECT_EQ(Sorted(digits.meters), Sorted(c.found));
    // "500", the number, the manufacturer read from the mask, version 1F as "01F", medium 15.
    EXPECT_EQ(digits.errors, (std::vector<std::string>{"50012345671QHT01F15"}));

    const SearchResult whole = Search(c.meters, Slaves::kWholeBytes);
    ASSERT_TRUE(whole.ended);
    std::vector<std::string> all = c.found;
    all.push_back("00312345671EFE03115");
    EXPECT_EQ(Sorted(whole.meters), Sorted(all));
    EXPECT_TRUE(whole.errors.empty());
  }
}

// Meters of one number and manufacturer (EFE, 14C5h) on digit-wildcard slaves whose version or
// medium holds a real F digit beside a meter that differs from it only there and after it. Such
// a meter answers only values with that F, so the values after it tell it apart: each meter is
// listed once, in the order the walk finds them. Where nothing after it differs the search says
// so in an error line: for the meter 3Fh/05h, and for each mask with F digits in two bytes where
// a further meter of those own values would answer no selection alone (versions 2Fh and F1h
// with medium 0Fh, F1h with F7h), each naming the manufacturer that the meters there share.
TEST(SecondarySearchLineTest, FindsMetersWithAnFDigitBesideTheirTwin) {
  const std::vector<Meter> meters = {
      {"EFE_Engelmann-WaterStar", 1, 0x12345671, kEFE, 0x2F, 0x04},  // version 2F beside 21
      {"ACW_Itron-BM-plus-m", 2, 0x12345671, kEFE, 0x21, 0x07},
      {"LGB_G350", 3, 0x12345671, kEFE, 0x01, 0xF7},  // medium F7 beside 04
      {"abb_f95", 4, 0x12345671, kEFE, 0x01, 0x04},
      {"tecson", 5, 0x12345671, kEFE, 0x3F, 0x05},  // differs from the next in the F digit alone
      {"ELS_Elster-F96-Plus", 6, 0x12345671, kEFE, 0x31, 0x05},
  };
  const SearchResult r = Search(meters, Slaves::kDigitWildcards);
  std::cout << "twin line: " << r.selections << " selections\n";
  ASSERT_TRUE(r.ended);
  // Address, number, manufacturer, version and medium in decimal (F7h lists as "24"); the error
  // line holds "500" and the mask, its manufacturer read from the mask's pairs the other way round.
  EXPECT_EQ(r.lines, (std::vector<std::string>{"00412345671EFE00104", "00312345671EFE00124",
                                               "00212345671EFE03307", "00112345671EFE04704",
                                               "50012345671QHT02F15", "00612345671EFE04905",
                                               "50012345671QHT03F05", "50012345671QHT0F115",
                                               "50012345671QHT0F147"}));
}

}  // namespace
}  // namespace mbus
