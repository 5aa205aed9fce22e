// The channel's threads against emulated slaves over pseudo-terminals: scripts, repeats, breaks,
// FCB per channel, searches, port retries and prompt destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <iterator>
#include <set>
#include <thread>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/channel_lines.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using testing::ChannelLines;
using testing::Job;
using testing::LineSettings;
using testing::RunScript;
using testing::StartScript;
using testing::TelegramSlave;
using testing::WaitFor;
using Jobs = std::vector<std::unique_ptr<MBChannelJob>>;

// An answer delay at 9600 baud halfway between the end of the master's echo wait (6 ms after
// the send) and its answer time-out (85 ms after that), so that a busy machine running the
// master's or the line's thread late by tens of milliseconds neither swallows the answer as an
// echo nor misses it.
constexpr auto kQuickAnswer = 45ms;

template <typename... J>
Jobs Script(J... jobs) {
  Jobs queue;
  (queue.push_back(std::move(jobs)), ...);
  return queue;
}

// A channel with its port open on `settings`.
std::unique_ptr<MBChannel> OpenChannel(int index, const MBPortSettings& settings,
                                       int logEntries = 20) {
  auto channel = std::make_unique<MBChannel>(index);
  channel->LOGMaxEntries = logEntries;
  EXPECT_EQ(channel->OpenPort(nullptr, &settings, 0), 0);
  {
    MBusLockGuard lock(MBusLockLayer);
    channel->currentSettings = settings;
  }
  return channel;
}

// A channel on line `port` of the test lines, its port open.
std::unique_ptr<MBChannel> OpenChannel(int index, int port, int logEntries = 20, int retries = 3) {
  MBPortSettings settings = LineSettings(port);
  settings.COMRetries = retries;
  return OpenChannel(index, settings, logEntries);
}

std::vector<std::string> ReadLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line.substr(line.find('\t')));
  return lines;
}

class ChannelThreadsTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetMBusOptions(); }
  void TearDown() override {
    SetMBusDebugFileName("");
    ResetMBusOptions();
  }
};

TEST_F(ChannelThreadsTest, ScriptResetsAndReadsASlave) {
  ChannelLines lines(1);
  lines.Line(0).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto channel = OpenChannel(0, 1);
  const std::string debugLog = (lines.Dir() / "telegrams.log").string();
  SetMBusDebugFileName(debugLog);
  ASSERT_TRUE(RunScript(*channel, Script(Job(3, 1), Job(5, 1))));
  SetMBusDebugFileName("");

  EXPECT_EQ(channel->jobResult, kReceiveLongFrame);
  {
    MBusLockGuard lock(MBusLockLog);
    ASSERT_EQ(channel->log.size(), 2u);
    EXPECT_EQ(channel->log[0]->command, "3|1||");
    EXPECT_EQ(channel->log[0]->result, kReceiveAcknowledge);
    EXPECT_EQ(channel->log[0]->received, "\xE5");
    EXPECT_EQ(channel->log[1]->command, "5|1||");
    EXPECT_EQ(channel->log[1]->result, kReceiveLongFrame);
    EXPECT_EQ(channel->log[1]->A, 1);
    EXPECT_EQ(channel->log[1]->CI, 0x72);
  }
  {
    // The values as published for this meter.
    MBusLockGuard lock(MBusLockTelegram);
    ASSERT_TRUE(channel->telegram);
    EXPECT_EQ(channel->telegram->ident, 0x11490378u);
    EXPECT_EQ(channel->telegram->manufacturerText, "ACW");
    EXPECT_EQ(channel->telegram->version, 14);
    ASSERT_GE(channel->telegram->records.size(), 2u);
    EXPECT_EQ(channel->telegram->records[1].valueText.value_or(""), "54321");
  }
  // The debug log holds exactly one SND and one REC line per exchange.
  const auto log = ReadLines(debugLog);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "\tSND\tChannel: 0\t10 40 01 41 16 \r");
  EXPECT_EQ(log[1], "\tREC\tChannel: 0\tE5 \r");
  EXPECT_EQ(log[2], "\tSND\tChannel: 0\t10 7B 01 7C 16 \r");
  EXPECT_EQ(log[3].rfind("\tREC\tChannel: 0\t68 3C 3C 68 08 01 72 78 03 49 11 ", 0), 0u);
}

TEST_F(ChannelThreadsTest, SilentAddressIsAskedRetriesTimesThenBreakEndsIt) {
  ChannelLines lines(1);
  // Each try waits 335 ms for its answer, so that the watcher below sees every try even when a
  // busy machine runs it late.
  MBPortSettings settings = LineSettings(1);
  settings.COMTimeoutOffset = 300;
  auto channel = OpenChannel(0, settings);
  std::set<int32_t> tries;
  std::atomic<bool> watching{true};
  std::thread watcher([&] {
    while (watching) {
      if (channel->jobResult == 255) tries.insert(channel->tryCounter);
      std::this_thread::sleep_for(1ms);
    }
  });
  ASSERT_TRUE(RunScript(*channel, Script(Job(5, 9))));
  watching = false;
  watcher.join();
  EXPECT_EQ(channel->jobResult, kReceiveNothing);
  EXPECT_EQ(tries, (std::set<int32_t>{1, 2, 3}));
  EXPECT_EQ(testing::HeardCFields(lines.Line(0)).size(), 3u);
  EXPECT_EQ(channel->tryCounter, 1);

  // With 999 retries a break gives up at the next time-out.
  ASSERT_TRUE(StartScript(*channel, Script(Job(1, 999), Job(5, 9))));
  ASSERT_TRUE(WaitFor([&] { return channel->tryCounter >= 2; }));
  channel->scriptBreakFlag = 1;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(WaitFor([&] { return channel->stepNumber == 0; }, 3s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
  EXPECT_EQ(channel->jobResult, kReceiveNothing);
  EXPECT_EQ(channel->listenBreakFlag, 0);
}

TEST_F(ChannelThreadsTest, AnnouncedRecordsRepeatTheReadOutUpToTheLimit) {
  struct Case {
    int moreRecords;
    int32_t limit;
    size_t requests;
  };
  for (const Case& c : {Case{3, 50000, 4}, Case{3, 0, 1}, Case{3, 2, 3}}) {
    ChannelLines lines(1);
    // This meter's records end with a plain record, after which the 1Fh counts.
    lines.Line(0).AddSlave(TelegramSlave("LGB_G350", 1));
    peers::MBusLineFaults faults;
    faults.moreRecordsTimes = c.moreRecords;
    lines.Line(0).SetFaults(faults);
    auto channel = OpenChannel(0, 1);
    channel->SCRAutoREQUD2on1F = c.limit;
    ASSERT_TRUE(RunScript(*channel, Script(Job(5, 1))));
    EXPECT_EQ(testing::HeardCFields(lines.Line(0)).size(), c.requests) << c.limit;
    EXPECT_EQ(channel->jobResult, kReceiveLongFrame);
  }
}

TEST_F(ChannelThreadsTest, ChannelsToggleTheirFcbIndependently) {
  ChannelLines lines(2);
  lines.Line(0).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
  lines.Line(1).AddSlave(TelegramSlave("LGB_G350", 1));
  auto a = OpenChannel(0, 1);
  auto b = OpenChannel(1, 2);
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(RunScript(*a, Script(Job(5, 1))));
    ASSERT_TRUE(RunScript(*b, Script(Job(5, 1))));
  }
  EXPECT_EQ(testing::HeardCFields(lines.Line(0)), (std::vector<unsigned char>{0x7B, 0x5B}));
  EXPECT_EQ(testing::HeardCFields(lines.Line(1)), (std::vector<unsigned char>{0x7B, 0x5B}));
}

TEST_F(ChannelThreadsTest, AccessCodesAreMaskedInBothLogs) {
  ChannelLines lines(1);
  lines.Line(0).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto channel = OpenChannel(0, 1);
  const std::string debugLog = (lines.Dir() / "telegrams.log").string();
  SetMBusDebugFileName(debugLog);
  ASSERT_TRUE(RunScript(*channel, Script(Job(324, 1, "1234;5678"))));
  SetMBusDebugFileName("");
  {
    MBusLockGuard lock(MBusLockLog);
    ASSERT_EQ(channel->log.size(), 1u);
    EXPECT_EQ(channel->log[0]->command, "324|1||****;****");
  }
  const auto log = ReadLines(debugLog);
  ASSERT_GE(log.size(), 1u);
  EXPECT_EQ(log[0].rfind("\tSND\tChannel: 0\t68 11 11 68 ", 0), 0u) << log[0];
  EXPECT_NE(log[0].find(" 01 51 04 FD 15 ** ** ** ** ** ** ** ** ** ** ** "), std::string::npos)
      << log[0];
  // The slave got the real values.
  const std::string frame = lines.Line(0).FramesHeard().at(0);
  EXPECT_EQ(static_cast<unsigned char>(frame[10]), 0xD2);
  EXPECT_EQ(static_cast<unsigned char>(frame[17]), 0x2E);
}

TEST_F(ChannelThreadsTest, PassThroughJobPausesThenSendsWithThePrefix) {
  ChannelLines lines(1);
  lines.Line(0).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto channel = OpenChannel(0, 1);
  const std::string debugLog = (lines.Dir() / "telegrams.log").string();
  SetMBusDebugFileName(debugLog);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunScript(*channel, Script(Job(105, 1), Job(6, 0))));
  EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
  SetMBusDebugFileName("");
  {
    MBusLockGuard lock(MBusLockLog);
    ASSERT_EQ(channel->log.size(), 2u);
    EXPECT_EQ(channel->log[0]->command, "105|1||");
  }
  const auto log = ReadLines(debugLog);
  ASSERT_GE(log.size(), 1u);
  EXPECT_EQ(log[0], "\tSND\tChannel: 0\t1B 1B 1B 16 05 10 7B 01 7C 16 \r");
  // The plain job after it sends without the prefix.
  MBusLockGuard lock(MBusLockLayer);
  EXPECT_EQ(channel->layer->layer2.layer1.passThrough, 0);
}

TEST_F(ChannelThreadsTest, UnopenablePortIsTriedEveryHalfSecondAndLoggedWithItsCode) {
  ChannelLines lines(1);
  auto channel = OpenChannel(0, 1);
  channel->SCRComOpenTrial = 4;
  auto job = Job(0, 0);
  job->portSettings = std::make_unique<MBPortSettings>(LineSettings(998));
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunScript(*channel, Script(std::move(job), Job(6, 0))));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, 1500ms);
  MBusLockGuard lock(MBusLockLog);
  ASSERT_EQ(channel->log.size(), 2u);
  EXPECT_EQ(channel->log[0]->command.rfind("0||COM998,9600,8,1,E,", 0), 0u);
  EXPECT_EQ(channel->log[0]->result, 2);
  EXPECT_EQ(channel->log[1]->command, "6|||");  // the script went on
}

TEST_F(ChannelThreadsTest, DestroyingAChannelEndsItsThreadsPromptly) {
  ChannelLines lines(1);
  struct Case {
    const char* what;
    std::function<Jobs()> script;
  };
  const Case cases[] = {
      {"wait", [] { return Script(Job(14, 29999)); }},
      {"command", [] { return Script(Job(1, 999), Job(5, 9)); }},
      {"search", [] { return Script(Job(9005, 10), Job(9000, 0)); }},
  };
  for (const Case& c : cases) {
    auto channel = OpenChannel(0, 1);
    channel->SCRSlaveSearchTimeoutRetries = 100;
    ASSERT_TRUE(StartScript(*channel, c.script()));
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(channel->stepNumber, 0) << c.what;
    const auto start = std::chrono::steady_clock::now();
    channel.reset();
    const auto took = std::chrono::steady_clock::now() - start;
    // 100 ms on an idle machine; a busy one gets more room.
    EXPECT_LT(took, 500ms) << c.what;
    RecordProperty(
        std::string("destroy_us_") + c.what,
        static_cast<int>(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
  }
}

TEST_F(ChannelThreadsTest, PrimarySearchListsTheSlavesInAddressOrder) {
  ChannelLines lines(1);
  lines.Line(0).AddSlave(TelegramSlave("LGB_G350", 5));
  lines.Line(0).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
  lines.Line(0).SetAnswerDelay(kQuickAnswer);
  auto channel = OpenChannel(0, 1, 0, 1);
  ASSERT_TRUE(RunScript(*channel, Script(Job(9005, 0), Job(9000, 0)), 100s));
  std::string list;
  {
    MBusLockGuard lock(MBusLockLayer);
    MBusLockGuard resultLock(MBusLockResultList);
    list = channel->layer->layer2.slaveList;
    EXPECT_TRUE(channel->resultList.empty());
  }
  ASSERT_EQ(list.size(), 2u * kSlaveListLineLength);
  EXPECT_EQ(list.substr(0, 51), "00111490378ACW01422FFFFFFFFFFFFFFFFFFFFFFFF11490378");
  EXPECT_EQ(list.substr(51, 14), "00512082058LGB");
  // Every address up to 250 got its SND_NKE, none after it.
  const auto heard = lines.Line(0).FramesHeard();
  EXPECT_EQ(heard.back().substr(0, 3), std::string("\x10\x40\xFA", 3));
  size_t resets = 0;
  for (const std::string& frame : heard) resets += frame.size() == 5 && frame[1] == 0x40;
  EXPECT_EQ(resets, 251u);
}

TEST_F(ChannelThreadsTest, PrimarySearchWritesACollisionAsAnErrorLine) {
  ChannelLines lines(1);
  lines.Line(0).AddSlave(TelegramSlave("LGB_G350", 245));
  lines.Line(0).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 245));
  lines.Line(0).SetAnswerDelay(kQuickAnswer);
  auto channel = OpenChannel(0, 1, 0, 1);
  channel->SCRSlaveSearchListWithErrorMessages = 1;
  channel->SCRSlaveSearchDelay = 50;
  ASSERT_TRUE(RunScript(*channel, Script(Job(9005, 240), Job(9000, 0)), 30s));
  MBusLockGuard lock(MBusLockLayer);
  MBusLockGuard resultLock(MBusLockResultList);
  EXPECT_EQ(channel->layer->layer2.slaveList,
            "745FFFFFFFFUNK00000FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF");
}

// A slave of another meter's telegram with the identification number `ident`.
mbus::MBSlaveValues Sibling(const std::string& telegram, unsigned char address, uint32_t ident) {
  mbus::MBSlaveValues slave = TelegramSlave(telegram, address);
  slave.ident = ident;
  return slave;
}

TEST_F(ChannelThreadsTest, SecondarySearchTellsSlavesWithCommonLeadingDigitsApart) {
  ChannelLines lines(1);
  // Answers of different lengths, so that two or more at once never make a valid frame.
  lines.Line(0).AddSlave(Sibling("ACW_Itron-BM-plus-m", 1, 0x12345671));
  lines.Line(0).AddSlave(Sibling("LGB_G350", 3, 0x12345673));
  lines.Line(0).AddSlave(Sibling("EFE_Engelmann-WaterStar", 8, 0x12345678));
  lines.Line(0).SetAnswerDelay(kQuickAnswer);
  auto channel = OpenChannel(0, 1, 0);
  channel->SCRSlaveSearchDelay = 0;
  auto select = Job(9006, 0x52, "0FFFFFFFFFFFFFFF");
  ASSERT_TRUE(RunScript(*channel, Script(std::move(select), Job(9000, 253), Job(9001, 0)), 100s));
  MBusLockGuard lock(MBusLockLayer);
  MBusLockGuard resultLock(MBusLockResultList);
  const std::string list = channel->layer->layer2.slaveList;
  ASSERT_EQ(list.size(), 3u * kSlaveListLineLength) << list;
  EXPECT_EQ(list.substr(0, 11), "00112345671");
  EXPECT_EQ(list.substr(51, 11), "00312345673");
  EXPECT_EQ(list.substr(102, 11), "00812345678");
}

// Address, number, manufacturer, version and medium of each line of a slave-list text.
std::vector<std::string> LineHeads(const std::string& list) {
  std::vector<std::string> heads;
  for (size_t at = 0; at + kSlaveListLineLength <= list.size(); at += kSlaveListLineLength) {
    heads.push_back(list.substr(at, 19));
  }
  return heads;
}

// Three meters share an identification number; two of them differ only in their medium, one has
// a version with the digit F. A slave takes an F in any digit of a selection as the wildcard of
// that digit, so a value with an F digit hears the meters of every value it stands for: each of
// the seven is listed once, in mask order, within a bounded number of frames (the search is
// broken off past the bound, so that a walk that multiplies fails at once). The walk takes about
// 850 selections, most of them unanswered, which the link layer repeats before it takes the
// silence; they include the walk of the manufacturer below medium 0Fh, where a meter of that
// own medium may answer beside the two of media 04h and 06h.
TEST_F(ChannelThreadsTest, SecondarySearchTellsMetersOfOneNumberApartDigitByDigit) {
  ChannelLines lines(1);
  peers::MBusLine& line = lines.Line(0);
  // Answers of different lengths, so that two or more at once never make a valid frame.
  line.AddSlave(Sibling("EFE_Engelmann-Elster-SensoStar-2", 4, 0x12345671));  // 14C5h 00 04
  line.AddSlave(Sibling("EFE_Engelmann-WaterStar", 5, 0x12345671));           // 14C5h 00 06
  line.AddSlave(Sibling("ELS_Elster-F96-Plus", 6, 0x12345671));               // 1593h 2F 04
  line.AddSlave(Sibling("ACW_Itron-BM-plus-m", 1, 0x12345678));
  line.AddSlave(Sibling("LGB_G350", 3, 0x12345673));
  line.AddSlave(Sibling("abb_f95", 7, 0x12340000));
  line.AddSlave(Sibling("tecson", 2, 0x22345678));
  line.SetAnswerDelay(kQuickAnswer);
  auto channel = OpenChannel(0, 1, 0);
  channel->SCRSlaveSearchDelay = 0;
  constexpr size_t kFrameBound = 3000;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(StartScript(
      *channel, Script(Job(9006, 0x52, "0FFFFFFFFFFFFFFF"), Job(9000, 253), Job(9001, 0))));
  size_t frames = 0;
  while (channel->stepNumber != 0) {
    frames = line.FramesHeard().size();
    if (frames > kFrameBound || std::chrono::steady_clock::now() - start > 600s) {
      channel->scriptBreakFlag = 1;
    }
    std::this_thread::sleep_for(100ms);
  }
  const auto took = std::chrono::steady_clock::now() - start;
  frames = line.FramesHeard().size();
  RecordProperty("frames", static_cast<int>(frames));
  RecordProperty(
      "search_ms",
      static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
  EXPECT_LE(frames, kFrameBound);
  MBusLockGuard lock(MBusLockLayer);
  const std::string list = channel->layer->layer2.slaveList;
  EXPECT_EQ(LineHeads(list), (std::vector<std::string>{"00712340000HYD04004", "00412345671EFE00004",
                                                       "00512345671EFE00006", "00612345671ELS04704",
                                                       "00312345673LGB06403", "00112345678ACW01422",
                                                       "00222345678TEC01601"}))
      << list;
}

TEST_F(ChannelThreadsTest, ASecondCommandWhileBusyTakesOverTheListenThread) {
  ChannelLines lines(1);
  lines.Line(0).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
  auto channel = OpenChannel(0, 1);
  // Gives a REQ_UD2 as a direct command would: command fields, send, wake-up.
  auto give = [&](unsigned char address) {
    MBListenCommand command;
    command.listenState = 2;
    command.repeatAddress = address;
    channel->SetListenCommand(command);
    channel->lastReceiveCode = 4;
    channel->receivedSomething = 0;
    int sent = 0;
    ASSERT_TRUE(WaitFor([&] {
      MBusLockGuard lock(MBusLockLayer);
      sent = channel->layer->layer2.SendShortFrame(0x5B, address);
      return sent == 1;
    }));
    channel->ResumeListenThread();
  };
  give(9);
  std::this_thread::sleep_for(20ms);
  give(1);
  ASSERT_TRUE(WaitFor([&] { return channel->jobResult != 255; }, 5s));
  EXPECT_EQ(channel->jobResult, kReceiveLongFrame);
  MBusLockGuard lock(MBusLockTelegram);
  ASSERT_TRUE(channel->telegram);
  EXPECT_EQ(channel->telegram->aField, 1);
}

TEST_F(ChannelThreadsTest, EightChannelsKeepWorkingWhilePortsAreReopened) {
  constexpr int kChannels = 8;
  ChannelLines lines(kChannels);
  std::vector<std::unique_ptr<MBChannel>> channels;
  for (int i = 0; i < kChannels; ++i) {
    lines.Line(i).AddSlave(TelegramSlave("ACW_Itron-BM-plus-m", 1));
    lines.Line(i).SetAnswerDelay(kQuickAnswer);
    channels.push_back(OpenChannel(i, i + 1, 4));
  }
  std::atomic<bool> running{true};
  std::thread reopener([&] {
    for (int n = 0; running; ++n) {
      const int i = n % kChannels;
      const MBPortSettings settings = LineSettings(i + 1);
      channels[static_cast<size_t>(i)]->OpenPort(nullptr, &settings, 0);
      std::this_thread::sleep_for(37ms);
    }
  });
  const auto end = std::chrono::steady_clock::now() + 60s;
  int scripts = 0;
  while (std::chrono::steady_clock::now() < end) {
    for (auto& channel : channels) {
      if (channel->stepNumber != 0) continue;
      ASSERT_TRUE(StartScript(*channel, Script(Job(3, 1), Job(5, 1), Job(5, 9))));
      ++scripts;
    }
    // A script of three commands ends within a few seconds, whatever happens to the port.
    for (auto& channel : channels) {
      ASSERT_TRUE(WaitFor([&] { return channel->stepNumber == 0; }, 10s));
      EXPECT_NE(channel->jobResult, 255);
    }
  }
  running = false;
  reopener.join();
  EXPECT_GT(scripts, kChannels);
}

}  // namespace
}  // namespace mbus
