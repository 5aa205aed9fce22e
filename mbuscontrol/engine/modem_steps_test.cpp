// The modem steps: the command bytes and line settings, and a channel calling an M-Bus line
// through the Hayes modem peer, whose carrier travels beside the pseudo-terminal.
#include "mbuscontrol/engine/modem_steps.h"

#include <gtest/gtest.h>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/port_description.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/engine/testing/modem_call_lines.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using testing::Job;
using testing::LineSettings;
using testing::RunScript;
using Jobs = std::vector<std::unique_ptr<MBChannelJob>>;
using Clock = std::chrono::steady_clock;

TEST(ModemCommandTest, DialAndCommandBytes) {
  struct Case {
    std::string data;
    int32_t toneDial;
    int32_t newLine;
    std::string dial;
  };
  const Case cases[] = {
      {"0123", 1, 0, "ATDT0123\r\n"},
      {"P0123", 1, 0, "ATDP0123\r\n"},
      {"t0123", 0, 0, "ATDT0123\r\n"},
      {"0123", 0, 0, "ATDP0123\r\n"},
      {"<ATX3&K0>0123", 1, 0, "ATX3&K0DT0123\r\n"},
      {"<at>P9", 1, 0, "atDP9\r\n"},
      {"<ATZ", 1, 0, "ATZDT\r\n"},         // no closing '>': all of it is the command start
      {"<XY>12", 1, 0, "ATDT<XY>12\r\n"},  // no AT after '<': the whole text is the number
      {"0123", 1, 1, "ATDT0123\r"},
      {"0123", 1, 2, "ATDT0123\n"},
      {"0123", 1, 3, "ATDT0123\n\r"},
      {"", 1, 0, "ATDT\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DialCommandBytes(c.data, c.toneDial, c.newLine), c.dial) << c.data;
  }
  EXPECT_EQ(ModemCommandBytes("ATE0", 0), "ATE0\r\n");
  EXPECT_EQ(ModemCommandBytes("ATE0", 1), "ATE0\r");
  EXPECT_EQ(ModemCommandBytes("ATE0", 2), "ATE0\n");
  EXPECT_EQ(ModemCommandBytes("ATE0", 3), "ATE0\n\r");
}

TEST(ModemCommandTest, LineSettingCodes) {
  struct Case {
    int32_t second;
    int32_t modemMode;
    int32_t baud, rts, dtr, parity;
  };
  // Start: 2400 baud, RTS 3, DTR 2, parity 1 (even).
  const Case cases[] = {
      {7009600, 1, 9600, 1, 0, 1},  {1000300, 1, 300, 1, 1, 1},   {2019200, 1, 19200, 1, 1, 2},
      {3001200, 1, 1200, 0, 1, 0},  {5001200, 1, 1200, 0, 1, 2},  {6001200, 1, 1200, 1, 0, 0},
      {9001200, 1, 1200, 0, 0, 0},  {11001200, 1, 1200, 0, 0, 2}, {9600, 1, 9600, 1, 1, 0},
      {12009600, 0, 9600, 1, 1, 1}, {299, 1, 2400, 1, 1, 0},
  };
  for (const Case& c : cases) {
    MBPortSettings s = DefaultPortSettings();
    s.COMBaudrate = 2400;
    s.COMRTSOption = 3;
    s.COMDTROption = 2;
    s.COMParity = 1;
    ApplyModemLineSetting(s, 3, c.second, c.modemMode);
    EXPECT_EQ(s.COMPort, 3);
    EXPECT_EQ(s.COMBaudrate, c.baud) << c.second;
    EXPECT_EQ(s.COMRTSOption, c.rts) << c.second;
    EXPECT_EQ(s.COMDTROption, c.dtr) << c.second;
    EXPECT_EQ(s.COMParity, c.parity) << c.second;
  }
  MBPortSettings s = DefaultPortSettings();
  s.COMPort = 4;
  ApplyModemLineSetting(s, 1000, 9600, 1);
  EXPECT_EQ(s.COMPort, 4);
}

template <typename... J>
Jobs Script(J... jobs) {
  Jobs queue;
  (queue.push_back(std::move(jobs)), ...);
  return queue;
}

class ModemStepsTest : public ::testing::Test, protected testing::ModemCallLines {
 protected:
  // A channel with its own port 2 open.
  std::unique_ptr<MBChannel> Channel() {
    auto channel = std::make_unique<MBChannel>(0);
    channel->LOGMaxEntries = 20;
    channel->TELConnectTimeout = 5;
    // The modem's own answer time-out: short, so that a request without answer (the CR LF of
    // the hang-up) does not stretch the test.
    channel->TELAdditionalTelegramTimeout = 500;
    MBPortSettings settings = LineSettings(2);
    EXPECT_EQ(channel->OpenPort(nullptr, &settings, 0), 0);
    MBusLockGuard lock(MBusLockLayer);
    channel->currentSettings = settings;
    return channel;
  }

  static int32_t ModemStatus(MBChannel& channel) {
    MBusLockGuard lock(MBusLockLayer);
    return channel.layer ? channel.layer->modemStatus : -1;
  }

  static std::vector<MBChannelLogEntry> Log(MBChannel& channel) {
    MBusLockGuard lock(MBusLockLog);
    std::vector<MBChannelLogEntry> entries;
    for (const auto& e : channel.log) entries.push_back(*e);
    return entries;
  }

  // Job 31 dialling 0123 on port 1 at 9600 baud, line setting code 3 (no parity).
  static std::unique_ptr<MBChannelJob> Dial() {
    auto job = Job(31, 1, "0123");
    job->parameter2 = 3009600;
    return job;
  }
};

TEST_F(ModemStepsTest, CallReadHangUpRestoresTheOwnPort) {
  auto channel = Channel();
  ASSERT_TRUE(RunScript(*channel, Script(Dial(), Job(5, 1)), 30s));
  EXPECT_EQ(modem_->LastDial(), "ATDT0123");
  EXPECT_EQ(ModemStatus(*channel), 4);
  EXPECT_EQ(channel->jobResult, kReceiveLongFrame);
  auto log = Log(*channel);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].command, "31|COM1|3009600|0123");
  EXPECT_EQ(log[0].result, 0);  // the call came through
  EXPECT_EQ(log[1].command, "5|1||");
  EXPECT_EQ(log[1].A, 1);
  EXPECT_EQ(log[1].received.substr(7, 4), std::string("\x78\x03\x49\x11", 4));  // behind the modem
  {
    MBusLockGuard lock(MBusLockLayer);
    EXPECT_EQ(channel->currentSettings.COMPort, 1);
    EXPECT_EQ(channel->currentSettings.COMParity, 0);
    EXPECT_EQ(channel->savedSettings.COMPort, 2);
  }

  const auto start = Clock::now();
  ASSERT_TRUE(RunScript(*channel, Script(Job(32, 0), Job(5, 1)), 30s));
  EXPECT_GE(Clock::now() - start, 2500ms);
  EXPECT_FALSE(modem_->Connected());
  EXPECT_FALSE(lines_->Carrier());
  EXPECT_EQ(ModemStatus(*channel), 0);
  log = Log(*channel);
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[2].command, "32|||");
  EXPECT_EQ(log[2].result, 0);
  // After the hang-up the REQ_UD2 goes to the channel's own line again.
  EXPECT_EQ(log[3].result, kReceiveLongFrame);
  EXPECT_EQ(own_->FramesHeard().size(), 1u);
  MBusLockGuard lock(MBusLockLayer);
  EXPECT_EQ(channel->currentSettings.COMPort, 2);
  EXPECT_EQ(channel->savedSettings.COMPort, -1);
}

TEST_F(ModemStepsTest, NoCarrierDropsDtrAndKeepsTheDialLoggedAsFailed) {
  modem_->SetConfig(Config(peers::DialOutcome::kNoCarrier));
  auto channel = Channel();
  channel->SCRMakeCallTrial = 200;  // one call only
  const int dropsBefore = lines_->DtrDrops();
  const auto start = Clock::now();
  ASSERT_TRUE(RunScript(*channel, Script(Dial()), 30s));
  EXPECT_GE(Clock::now() - start, 5s);
  EXPECT_EQ(ModemStatus(*channel), 0);
  EXPECT_GT(lines_->DtrDrops(), dropsBefore);
  const auto log = Log(*channel);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].result, 4);
  MBusLockGuard lock(MBusLockLayer);
  EXPECT_EQ(channel->currentSettings.COMPort, 2);  // the saved settings are current again
}

TEST_F(ModemStepsTest, LostCarrierIsNoticedByTheModemCheckAndTheOwnPortReopens) {
  auto channel = Channel();
  ASSERT_TRUE(RunScript(*channel, Script(Dial()), 30s));
  ASSERT_EQ(ModemStatus(*channel), 4);
  modem_->LoseCarrier();
  // A modem command while connected is skipped; its check finds the carrier gone.
  ASSERT_TRUE(RunScript(*channel, Script(Job(30, 1, "ATI"), Job(5, 1)), 30s));
  EXPECT_EQ(ModemStatus(*channel), 0);
  EXPECT_EQ(own_->FramesHeard().size(), 1u);
  EXPECT_EQ(channel->jobResult, kReceiveLongFrame);
  MBusLockGuard lock(MBusLockLayer);
  EXPECT_EQ(channel->currentSettings.COMPort, 2);
}

TEST_F(ModemStepsTest, ModemCommandIsSentAndTheOwnPortComesBack) {
  auto channel = Channel();
  channel->TELCommandNewLineCharacter = 1;
  ASSERT_TRUE(RunScript(*channel, Script(Job(30, 1, "ATE0"), Job(5, 1)), 30s));
  EXPECT_EQ(modem_->CommandLines(), 1);
  EXPECT_EQ(ModemStatus(*channel), 0);
  const auto log = Log(*channel);
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].command, "30|COM1|0|ATE0");
  EXPECT_EQ(log[0].result, 0);
  EXPECT_EQ(own_->FramesHeard().size(), 1u);
}

TEST_F(ModemStepsTest, DestroyingAChannelInTheConnectWaitReturnsAtOnce) {
  modem_->SetConfig(Config(peers::DialOutcome::kSilence));
  auto channel = Channel();
  channel->TELConnectTimeout = 600;
  ASSERT_TRUE(testing::StartScript(*channel, Script(Dial())));
  ASSERT_TRUE(testing::WaitFor([&] { return !modem_->LastDial().empty(); }));
  std::this_thread::sleep_for(1500ms);  // the echo came back: the connect wait runs
  ASSERT_EQ(ModemStatus(*channel), 1);
  const auto start = Clock::now();
  channel.reset();
  // A few milliseconds on an idle machine; a second is room for a busy one and still far
  // inside the connect wait.
  EXPECT_LT(Clock::now() - start, 1s);
}

}  // namespace
}  // namespace mbus
