// The slave search members: the jobs each search queues, the position of a running search, the
// slave-list text in its decimal, hexadecimal and block forms, and the retrieve members read
// while searches end and ports reopen on other threads (this test runs under the address and
// thread sanitizers too).
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "mbuscontrol/interface/testing/line_control.h"
#include "mbuscontrol/interface/testing/member_puts.h"
#include "mbuscontrol/interface/testing/queued_jobs.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using platform::automation::Object;
using platform::vb::Variant;
using testing::LineControl;
using testing::QueuedJobs;
using testing::WaitFor;

using List = std::vector<std::string>;

TEST(SlaveSearchMembersTest, SearchesQueueTheirJobs) {
  LineControl line;
  auto& control = line.Control();
  const std::string mask16 = "0FFFFFFFFFFFFFFF";
  const std::string mask18 = "0FFFFFFFFFFFFFFF00";
  const std::string mask24 = "0FFFFFFFFFFFFFFFFFFFFFFF";
  const auto secondary = [](int ci, const std::string& mask, int code = 9006) {
    return List{std::to_string(code) + "/" + std::to_string(ci) + "/0/" + mask + "/",
                "9000/253/0//", "9001/0/0//"};
  };
  const auto call = [&](const char* member, std::initializer_list<Variant> args) {
    return QueuedJobs([&] { control.Call(member, args); });
  };
  EXPECT_EQ(call("SCRSlaveSearchPrimary", {}), (List{"9005/0/0//", "9000/0/0//"}));
  EXPECT_EQ(call("SCRSlaveSearchSecondary", {1}), secondary(0x56, mask16));
  EXPECT_EQ(call("SCRSlaveSearchSecondary", {0x20001}), secondary(0x56, mask24, 9007));
  EXPECT_EQ(call("SCRSlaveSearchSecondary", {0x30000}), secondary(0x52, mask24));
  EXPECT_EQ(call("SCRSlaveSearchSecondary", {0x40000}), secondary(0x52, mask18));
  EXPECT_EQ(call("SCRSlaveSearchSecondary", {0x1000002}), secondary(0x51, mask16));
  EXPECT_EQ(call("SCRSlaveSearchSecondaryFab", {2}), secondary(0x51, mask24));
  EXPECT_EQ(call("SCRSlaveSearchSecondaryCustom", {3}), secondary(0x55, mask24, 9007));
  EXPECT_EQ(call("SCRSlaveSearchSecondaryPrim", {7}), secondary(0x52, mask18));
  EXPECT_EQ(call("SCRSlaveSearchSecondarySpecial", {1, "12345678", "87654321", "", "", ""}),
            (List{"9008/86/0/12345678FFFFFFFF/87654321FFFFFFFF", "9000/253/0//", "9001/0/0//"}));
  // Pairs that are no hexadecimal byte are dropped; a single last character too.
  EXPECT_EQ(call("SCRSlaveSearchSecondarySpecial", {0, "1234", "12 4", "4d25", "1", "07"}),
            (List{"9008/82/0/1234FFFF4D25FF07/12FFFFFF4D25FF07", "9000/253/0//", "9001/0/0//"}));
}

TEST(SlaveSearchMembersTest, PutsKeepToTheirRanges) {
  LineControl line;
  auto& control = line.Control();
  testing::ExpectPuts(control, {
                                   {"SCRSlaveSearchDelay", 2000, 10000, 10000},
                                   {"SCRSlaveSearchDelay", 10000, 10001, 10000},
                                   {"SCRSlaveSearchDelay", 10000, 0, 0},
                                   {"SCRSlaveSearchTimeoutRetries", 1, 0, 1},
                                   {"SCRSlaveSearchTimeoutRetries", 1, 51, 1},
                                   {"SCRSlaveSearchTimeoutRetries", 1, 50, 50},
                                   {"SCRSlaveSearchListWithErrorMessages", 0, -3, -3},
                               });
}

// A slave-list line at `address` (three digits) with medium `medium` (two digits).
std::string Line(const std::string& address, const std::string& medium, char fill) {
  return address + "12345678ABC001" + medium + std::string(32, fill);
}

void SetSlaveList(const std::string& text) {
  MBusLockGuard layerLock(MBusLockLayer);
  MBusLockGuard listLock(MBusLockResultList);
  MBusChannelObjects[MBusCurrentChannel]->layer->layer2.slaveList = text;
}

TEST(SlaveSearchMembersTest, RetrieveMembersShowTheListInItsForms) {
  LineControl line;
  auto& control = line.Control();
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue(), "");
  std::string dec;
  std::string hex;
  for (int i = 0; i < 23; ++i) {
    const char fill = static_cast<char>('A' + i);
    if (i == 0) {
      dec += Line("037", "07", fill);
      hex += Line("025", "07", fill);
    } else if (i == 1) {
      dec += Line("537", "21", fill);
      hex += Line("019", "15", fill);
    } else {
      const std::string n = std::to_string(100 + i);
      dec += Line(n, "99", fill);
      hex += Line("0" + ByteToHexAsc(static_cast<unsigned char>(100 + i)), "63", fill);
    }
  }
  // A last incomplete line stays as it is.
  dec += "255123";
  hex += "255123";
  SetSlaveList(dec);
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue(), dec);
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListHex").StringValue(), hex);
  struct Block {
    int32_t number;
    std::size_t from;
    std::size_t count;
  };
  const Block blocks[] = {{0, 0, 510}, {-1, 0, 510}, {1, 510, 510}, {2, 1020, 159}, {3, 0, 0}};
  for (const Block& b : blocks) {
    const std::string want = b.count == 0 ? "" : dec.substr(b.from, b.count);
    EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec1", {b.number}).StringValue(), want) << b.number;
    EXPECT_EQ(control.Get("SCRRetrieveSlaveListHex1", {b.number}).StringValue(),
              b.count == 0 ? "" : hex.substr(b.from, b.count))
        << b.number;
  }
  // The SP1 members give the same.
  EXPECT_EQ(control.Get("SP1RetrieveSlaveListDec").StringValue(), dec);
  EXPECT_EQ(control.Get("SP1RetrieveSlaveListHex").StringValue(), hex);
  EXPECT_EQ(control.Get("SP1RetrieveSlaveListDec1", {2}).StringValue(), dec.substr(1020));
  EXPECT_EQ(control.Get("SP1RetrieveSlaveListHex1", {0}).StringValue(), hex.substr(0, 510));
  // Every retrieve member clears the service-reply flag; a put changes nothing else.
  for (const char* member : {"SCRRetrieveSlaveListDec", "SP1RetrieveSlaveListHex"}) {
    {
      MBusLockGuard lock(MBusLockLayer);
      MBusChannelObjects[0]->layer->layer2.serviceReplyExpected = 1;
    }
    control.Put(member, "anything");
    MBusLockGuard lock(MBusLockLayer);
    EXPECT_EQ(MBusChannelObjects[0]->layer->layer2.serviceReplyExpected, 0) << member;
  }
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue(), dec);
  // A new layer object has no list.
  control.Call("COMOpen");
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListHex").StringValue(), "");
}

// Starts a primary search and breaks it once it has passed address `past`.
void SearchUpTo(Object& control, int past) {
  control.Call("SCRSlaveSearchPrimary");
  char want[4];
  std::snprintf(want, sizeof want, "%03d", past + 1);
  ASSERT_TRUE(
      WaitFor([&] { return control.Get("SCRSlaveSearchCurAddress").StringValue() >= want; }));
  control.Call("SCRBreak");
  ASSERT_TRUE(WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }));
}

TEST(SlaveSearchMembersTest, PrimarySearchShowsItsPositionAndListsTheSlavesFound) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  line.Line().SetAnswerDelay(20ms);
  auto& control = line.Control();
  control.Call("SCRSlaveSearchPrimary");
  EXPECT_EQ(control.Get("SCRStatus").LongValue(), 1);
  // Every position of the running search shows, 007 among them.
  ASSERT_TRUE(
      WaitFor([&] { return control.Get("SCRSlaveSearchCurAddress").StringValue() == "007"; }));
  // Another search or a script waits until this one has ended.
  control.Call("SCRExecute", {"5|1||"});
  control.Call("SCRSlaveSearchSecondary", {0});
  {
    MBusLockGuard lock(MBusLockJobQueue);
    EXPECT_EQ(MBusChannelObjects[0]->jobQueue[0]->code, 9005);
  }
  control.Call("SCRBreak");
  ASSERT_TRUE(WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }));
  EXPECT_EQ(control.Get("SCRSlaveSearchCurAddress").StringValue(), "");
  // The lines found up to the break become the list.
  const std::string acw = "00111490378ACW01422FFFFFFFFFFFFFFFFFFFFFFFF11490378";
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue(), acw);
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListHex").StringValue(),
            "00111490378ACW01416FFFFFFFFFFFFFFFFFFFFFFFF11490378");
  // Starting a search keeps the previous list until that search ends.
  control.Call("SCRSlaveSearchPrimary");
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue(), acw);
  control.Call("SCRBreak");
  ASSERT_TRUE(WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }));
}

// A slave of the test telegram `name` at primary address `address` with the identification
// number `ident`.
MBSlaveValues Meter(const std::string& name, unsigned char address, uint32_t ident) {
  MBSlaveValues slave = testing::TelegramSlave(name, address);
  slave.ident = ident;
  return slave;
}

// The address and identification number of each line of a slave-list text.
std::multiset<std::string> AddressesAndIdents(const std::string& list) {
  std::multiset<std::string> found;
  for (std::size_t at = 0; at + 11 <= list.size(); at += 51) found.insert(list.substr(at, 11));
  return found;
}

// Two pairs of meters share their identification numbers and two meters their primary address.
// The search tells the meters of a pair apart by the digits of their manufacturer, lists each
// meter once and keeps no manufacturer constraint after the pair: the meters with higher numbers
// are found as well.
TEST(SlaveSearchMembersTest, SecondarySearchFindsMetersThatShareTheirNumbers) {
  LineControl line;
  // Answers of different lengths, so that two or more at once never make a valid frame.
  line.Line().AddSlave(Meter("ACW_Itron-BM-plus-m", 1, 0x12345671));      // manufacturer 04xxh
  line.Line().AddSlave(Meter("LGB_G350", 3, 0x12345671));                 // 30xxh
  line.Line().AddSlave(Meter("EFE_Engelmann-WaterStar", 8, 0x12345673));  // 14xxh
  line.Line().AddSlave(Meter("abb_f95", 5, 0x12345673));                  // 23xxh
  line.Line().AddSlave(Meter("els_falcon", 8, 0x12345678));
  line.Line().AddSlave(Meter("tecson", 2, 0x12345670));
  line.Line().AddSlave(Meter("Elster-F2", 0, 0x12340000));
  line.Line().AddSlave(Meter("SEN_Pollustat", 4, 0x22345678));
  // Some 120 masks, most of them silent, one script step of 100 ms each: the answer window
  // (35 ms and the offset) ends before the next step, and an answer 20 ms after the request
  // still has room to come late.
  line.Line().SetAnswerDelay(20ms);
  line.ReopenWithTimeoutOffset(30);
  auto& control = line.Control();
  control.Put("SCRSlaveSearchDelay", 0);
  control.Call("SCRSlaveSearchSecondary", {0});
  ASSERT_EQ(control.Get("SCRStatus").LongValue(), 1);
  ASSERT_TRUE(WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }, 110s));
  const std::string list = control.Get("SCRRetrieveSlaveListHex").StringValue();
  EXPECT_EQ(list.size(), 8u * 51) << list;
  EXPECT_EQ(
      AddressesAndIdents(list),
      (std::multiset<std::string>{"00012340000", "00112345671", "00212345670", "00312345671",
                                  "00422345678", "00512345673", "00812345673", "00812345678"}))
      << list;
}

// The retrieve members copy the list under the locks of its writers: a search end publishing a
// new list and a port reopening that replaces the layer object never free what they read.
TEST(SlaveSearchMembersTest, RetrievingWhileSearchesEndAndPortsReopen) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 0));
  line.Line().AddSlave(testing::TelegramSlave("LGB_G350", 1));
  line.Line().SetAnswerDelay(20ms);
  auto& control = line.Control();
  // A frame cut short by a reopening may cost the first address a try.
  control.Put("SCRSlaveSearchTimeoutRetries", 3);
  std::atomic<bool> stop{false};
  std::atomic<int> lists{0};
  std::thread reader([&] {
    OrvoObjectHandle handle{};
    ControlClassObject()->create_instance(&handle);
    Object mine(handle);
    const char* members[] = {"SCRRetrieveSlaveListHex", "SCRRetrieveSlaveListDec",
                             "SP1RetrieveSlaveListDec"};
    for (int i = 0; !stop; ++i) {
      const std::string text = mine.Get(members[i % 3]).StringValue();
      const std::string block = mine.Get("SCRRetrieveSlaveListHex1", {0}).StringValue();
      EXPECT_EQ(text.size() % 51, 0u);
      EXPECT_LE(block.size(), 102u);
      if (text.size() == 102) ++lists;
    }
  });
  for (int round = 0; round < 4; ++round) {
    SearchUpTo(control, 1);
    EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue().size(), 102u);
    // The other thread reads the list once before the port reopens.
    const int before = lists;
    EXPECT_TRUE(WaitFor([&] { return lists > before; }));
    control.Call("COMOpen");
  }
  stop = true;
  reader.join();
  EXPECT_GT(lists, 0);
  EXPECT_EQ(control.Get("SCRRetrieveSlaveListDec").StringValue(), "");
}

}  // namespace
}  // namespace mbus
