// The script members over a pseudo-terminal line: a script runs to its end and leaves its log
// entries, SCRBreak ends it at the next step, a running script keeps SCRExecute out, and the
// puts keep to their ranges.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "mbuscontrol/interface/testing/line_control.h"
#include "mbuscontrol/interface/testing/member_puts.h"
#include "mbuscontrol/interface/testing/queued_jobs.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using testing::LineControl;
using testing::QueuedJobs;
using testing::WaitFor;

std::vector<std::string> LogCommands() {
  MBusLockGuard lock(MBusLockLog);
  std::vector<std::string> commands;
  for (const auto& entry : MBusChannelObjects[MBusCurrentChannel]->log) {
    commands.push_back(entry->command);
  }
  return commands;
}

// The port record of COM1 with the wide answer window, as the log shows it.
std::string PortRecord() {
  return "0||COM1,9600,8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=" +
         std::to_string(testing::kWideTimeoutOffset) + ",TB=4,PartWait,Retries=1,DT=11,HS=0|";
}

TEST(ScriptMembersTest, AScriptRunsToItsEndWithItsLogEntries) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto& control = line.Control();
  {
    MBusLockGuard lock(MBusLockLog);
    MBusChannelObjects[0]->ClearLog();
  }
  control.Call("SCRExecute", {PortRecord() + "\r\n3|1||\r\n5|1||\r\n14||3|\r\n"});
  EXPECT_GE(control.Get("SCRStatus").LongValue(), 1);
  ASSERT_TRUE(WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }));
  EXPECT_EQ(LogCommands(), (std::vector<std::string>{PortRecord(), "3|1||", "5|1||"}));
  EXPECT_EQ(line.NewestLogResult(), 3);
  EXPECT_EQ(control.Get("APPDeviceIDDec").LongValue(), 11490378);
  // The line heard SND_NKE, then REQ_UD2, each to address 1.
  const std::vector<unsigned char> heard = testing::HeardCFields(line.Line());
  ASSERT_GE(heard.size(), 2u);
  EXPECT_EQ(heard[heard.size() - 2], 0x40);
  EXPECT_EQ(heard.back() & 0xDF, 0x5B);
}

TEST(ScriptMembersTest, BreakEndsTheScriptAtItsNextStep) {
  LineControl line;
  line.Line().AddSlave(testing::TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto& control = line.Control();
  // A break while no script runs is cleared by the next start.
  control.Call("SCRBreak");
  control.Call("SCRExecute", {"14||29999|\n5|1||"});
  ASSERT_TRUE(WaitFor(
      [&] {
        MBusLockGuard lock(MBusLockJobQueue);
        return MBusChannelObjects[0]->waitCounter > 0;
      },
      5s));
  EXPECT_EQ(control.Get("SCRStatus").LongValue(), 1);
  // A running script keeps a new one out.
  control.Call("SCRExecute", {"5|1||"});
  {
    MBusLockGuard lock(MBusLockJobQueue);
    ASSERT_EQ(MBusChannelObjects[0]->jobQueue.size(), 2u);
    EXPECT_EQ(MBusChannelObjects[0]->jobQueue[0]->code, 14);
  }
  const auto start = std::chrono::steady_clock::now();
  control.Call("SCRBreak");
  ASSERT_TRUE(WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }, 5s));
  // One wait step is 95 ms; a busy machine gets room.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  EXPECT_TRUE(line.Line().FramesHeard().empty());
}

TEST(ScriptMembersTest, ExecuteQueuesTheScriptsJobsWithTheChannelsSettings) {
  LineControl line;
  auto& control = line.Control();
  control.Put("SCRAutoBaudSNDUD", 1);
  const std::vector<std::string> jobs =
      QueuedJobs([&] { control.Call("SCRExecute", {"13|1||AA55AA5502\r\n0||COM2,2400,8,\r\n"}); });
  EXPECT_EQ(jobs,
            (std::vector<std::string>{"7/253/0/5000/", "5/253/0//", "7/253/0/510F33/", "5/253/0//",
                                      "7/253/0/510F34/", "7/255/0/BB/", "0/0/0//"}));
  // Nothing to run: the step stays 0.
  control.Call("SCRExecute", {"99|1||\r\n"});
  EXPECT_EQ(control.Get("SCRStatus").LongValue(), 0);
  control.Call("SCRExecute", {""});
  EXPECT_EQ(control.Get("SCRStatus").LongValue(), 0);
}

TEST(ScriptMembersTest, PutsKeepToTheirRanges) {
  LineControl line;
  auto& control = line.Control();
  testing::ExpectPuts(control, {
                                   {"SCRComOpenTrial", 600, 0, 600},
                                   {"SCRComOpenTrial", 600, 10000, 600},
                                   {"SCRComOpenTrial", 600, 9999, 9999},
                                   {"SCRMakeCallTrial", 600, 1, 1},
                                   {"SCRMakeCallTrial", 1, -5, 1},
                                   {"SCRLineDelay", 0, 1000, 1000},
                                   {"SCRLineDelay", 1000, 1001, 1000},
                                   {"SCRLineDelay", 1000, 0, 0},
                                   {"SCRAutoBaudSNDUD", 0, -7, -7},
                                   {"SCRNoBaudChangeWhileConnected", 1, 0, 0},
                                   {"SCRAutoREQUD2on1F", 50000, 100000, 100000},
                                   {"SCRAutoREQUD2on1F", 100000, 100001, 100000},
                                   {"SCRAutoREQUD2on1F", 100000, -1, 100000},
                               });
  // The line delay stays while a script runs.
  control.Call("SCRExecute", {"14||29999|"});
  ASSERT_EQ(control.Get("SCRStatus").LongValue(), 1);
  control.Put("SCRLineDelay", 500);
  EXPECT_EQ(control.Get("SCRLineDelay").LongValue(), 0);
  control.Call("SCRBreak");
  ASSERT_TRUE(WaitFor([&] { return control.Get("SCRStatus").LongValue() == 0; }));
  control.Put("SCRLineDelay", 500);
  EXPECT_EQ(control.Get("SCRLineDelay").LongValue(), 500);
}

}  // namespace
}  // namespace mbus
