/*
 * Tests MBChannel through channels whose index lies outside the channel range, so no listen thread
 * starts; the layer, log, result list and helpers still work on them. The cases cover the port
 * description text, OpenPort and how it passes the dead time to layer 1, and trimming and
 * completing the telegram log. They also cover publishing the result list, HexAscToByte on
 * characters inside and outside its range, and the tick deadline across the 32-bit wrap. The tick
 * test swaps in a fake tick source and removes it again at its end.
 */
#include "mbuscontrol/engine/mb_channel.h"

#include <gtest/gtest.h>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/deadline.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/port_description.h"
#include "mbuscontrol/engine/testing/fake_port.h"

namespace mbus {
namespace {

// Channels here have no threads: their index lies outside the channel range.
constexpr int32_t kNoThreads = kMBusChannelCount;

TEST(MBChannelTest, NewChannelDescribesItsDefaultPort) {
  EXPECT_EQ(PortDescriptionText(DefaultPortSettings(), 0),
            "0||COM2,2400,8,1,E,RTS_Reset,DTR_Reset,TA=330,TO=50,TB=4,PartWait,Retries=3,DT=11,"
            "HS=0|");
  // Parity 2, RTS option 3, DTR option 2 and timeout parameter 1 are expected to appear as O,
  // RTS_Toggle, DTR_Handshake and FullWait; mode 2 gives the "2||" prefix.
  MBPortSettings s = DefaultPortSettings();
  s.COMParity = 2;
  s.COMRTSOption = 3;
  s.COMDTROption = 2;
  s.COMTimeoutParam = 1;
  EXPECT_EQ(PortDescriptionText(s, 2),
            "2||COM2,2400,8,1,O,RTS_Toggle,DTR_Handshake,TA=330,TO=50,TB=4,FullWait,Retries=3,"
            "DT=11,HS=0|");
  MBChannel channel(kNoThreads);
  EXPECT_FALSE(channel.HasListenThread());
  EXPECT_EQ(channel.jobResult, 4);
  EXPECT_EQ(channel.longFrameType, 255);
  EXPECT_EQ(channel.savedSettings.COMPort, -1);
  // Even a channel without threads has a layer, and its layer 2 works on the channel's own FCB
  // tables.
  EXPECT_EQ(channel.layer->layer2.fcbState, &channel.fcb);
}

TEST(MBChannelTest, DeadTimeAboveThousandOpensWithEchoOption) {
  auto line = std::make_shared<testing::FakeLine>();
  testing::FakePortInstaller installer(line);
  MBChannel channel(kNoThreads);
  struct Case {
    int32_t dt;
    int32_t layerDt;
    int32_t echoOption;
  };
  // A dead time of 11 reaches layer 1 unchanged with echo option 0, while 1001 and 2000 reach it
  // as DT 11 with echo options 1 and 2; the description text keeps the dead time as given.
  for (const Case& c : {Case{11, 11, 0}, Case{1001, 11, 1}, Case{2000, 11, 2}}) {
    MBPortSettings s = DefaultPortSettings();
    s.COMDeadtime = c.dt;
    std::string text;
    EXPECT_EQ(channel.OpenPort(&text, &s, 0), 0);
    EXPECT_EQ(text.rfind("0||COM2,", 0), 0u);
    EXPECT_NE(text.find(",DT=" + std::to_string(c.dt) + ","), std::string::npos);
    // OpenPort swaps the layer under MBusLockLayer, so its fields are read under that lock.
    MBusLockGuard lock(MBusLockLayer);
    EXPECT_EQ(channel.layer->layer2.layer1.DT, c.layerDt) << c.dt;
    EXPECT_EQ(channel.layer->layer2.layer1.echoOption, c.echoOption) << c.dt;
    // Every new layer works on the channel's FCB tables.
    EXPECT_EQ(channel.layer->layer2.fcbState, &channel.fcb);
  }
  EXPECT_EQ(channel.OpenPort(nullptr, nullptr, 0), 1);
  // The fake line refuses the open, so CInit's OpenFailed leaves the new layer's openState at 2,
  // which OpenPort returns.
  line->SetOpenError(EBUSY);
  MBPortSettings s = DefaultPortSettings();
  EXPECT_EQ(channel.OpenPort(nullptr, &s, 0), 2);
}

TEST(MBChannelTest, LogKeepsItsNewestEntriesAndRemovesOneAtATime) {
  MBChannel channel(kNoThreads);
  MBusLockGuard lock(MBusLockLog);
  // With LOGMaxEntries 0 nothing is stored.
  channel.AddLogEntry("3|1||", 5, nullptr, 0, 4, 0, 0, 0, 0, 0);
  EXPECT_TRUE(channel.log.empty());
  EXPECT_EQ(channel.CompleteLogEntry(nullptr, 0, nullptr, 0, 0, 0, 0, 0, 0, 1), 0);

  channel.LOGMaxEntries = 3;
  // The same call on an empty log answers 0 while the maximum is 0 and -1 once it is 3.
  EXPECT_EQ(channel.CompleteLogEntry(nullptr, 0, nullptr, 0, 0, 0, 0, 0, 0, 1), -1);
  for (int i = 1; i <= 5; ++i) {
    const std::string text = std::to_string(i) + "|";
    // C is given as 0x1FF to show that only its low byte is stored.
    channel.AddLogEntry(text.c_str(), static_cast<int32_t>(text.size()), nullptr, 0, 4, 0x1FF, 0, 0,
                        0, 0);
  }
  ASSERT_EQ(channel.log.size(), 3u);
  EXPECT_EQ(channel.log[0]->command, "3|");
  EXPECT_EQ(channel.log[2]->command, "5|");
  EXPECT_EQ(channel.log[2]->C, 0xFF);  // the low byte is kept
  EXPECT_EQ(channel.log[2]->timeStamp.size(), 14u);
  // Lowering the maximum to 1 drops only the single oldest entry per add: the log keeps 4|, 5| and
  // 6|.
  channel.LOGMaxEntries = 1;
  channel.AddLogEntry("6|", 2, nullptr, 0, 4, 0, 0, 0, 0, 0);
  EXPECT_EQ(channel.log.size(), 3u);
  EXPECT_EQ(channel.log.front()->command, "4|");

  // Completing keeps what is given as -1 and the command text without one.
  const unsigned char answer[] = {0xE5};
  // A null command keeps the stored text, and -1 keeps the stored C and CI, while A and the
  // long-frame type take the given 5 and 254.
  EXPECT_EQ(channel.CompleteLogEntry(nullptr, 0, answer, 1, 0, -1, 5, -1, 254, 1), 0);
  const MBChannelLogEntry& e = *channel.log.back();
  EXPECT_EQ(e.command, "6|");
  EXPECT_EQ(e.received, "\xE5");
  EXPECT_EQ(e.result, 0);
  EXPECT_EQ(e.A, 5);
  EXPECT_EQ(e.longFrameType, 254);
  EXPECT_EQ(channel.CompleteLogEntry(nullptr, 0, nullptr, 0, 3, -1, -1, -1, -1, 7), 7);
  channel.ClearLog();
  EXPECT_TRUE(channel.log.empty());
}

TEST(MBChannelTest, PublishedResultListBecomesTheSlaveListText) {
  MBChannel channel(kNoThreads);
  MBusLockGuard layerLock(MBusLockLayer);
  MBusLockGuard lock(MBusLockResultList);
  channel.resultList = {std::string(51, '1'), std::string(51, '2')};
  // Without publish the lines are dropped and the layer's slave-list text is left empty.
  channel.ClearResultList(0);
  EXPECT_TRUE(channel.resultList.empty());
  EXPECT_EQ(channel.layer->layer2.slaveList, "");
  channel.resultList = {std::string(51, '1'), std::string(51, '2')};
  channel.ClearResultList(1);
  EXPECT_EQ(channel.layer->layer2.slaveList, std::string(51, '1') + std::string(51, '2'));
  EXPECT_EQ(channel.layer->layer2.slaveListReady, 0);
  // Publishing an empty list clears the text again.
  channel.ClearResultList(1);
  EXPECT_EQ(channel.layer->layer2.slaveList, "");
}

TEST(MBChannelTest, HexAscToByteReadsEverythingInItsRangeAsADigit) {
  struct Case {
    const char* text;
    int32_t result;
    unsigned char byte;
  };
  // Characters between the digit ranges, such as ':', ';' and 'G', are expected to read as digit
  // F, while '/' and 'g' lie outside '0'..'f' and make the result 0.
  const Case cases[] = {{"1a", 1, 0x1A}, {"FF", 1, 0xFF}, {"9E", 1, 0x9E}, {"g1", 0, 0},
                        {"1/", 0, 0},    {":;", 1, 0xFF}, {"1G", 1, 0x1F}};
  for (const Case& c : cases) {
    // The byte starts at 0x55 so that a failed read is seen writing 0.
    unsigned char byte = 0x55;
    EXPECT_EQ(MBChannel::HexAscToByte(c.text, &byte), c.result) << c.text;
    EXPECT_EQ(byte, c.byte) << c.text;
  }
}

uint32_t fakeTick = 0;
uint32_t FakeTick() { return fakeTick; }

TEST(MBChannelTest, TickDeadlineHoldsAcrossTheWrapBothWays) {
  SetMBTickSource(FakeTick);
  MBChannel channel(kNoThreads);
  struct Case {
    uint32_t tick;
    uint32_t deadline;
    int32_t reached;
  };
  // All six cases agree with reading tick minus deadline as a signed 32-bit difference: 0x00000010
  // - 0xFFFFFF00 is 0x110, reached; 0x00000100 - 0xF8000000 gives a tick still 0x08000100 short.
  const Case cases[] = {
      {1000, 2000, 0},
      {2000, 2000, 1},
      {0xF8000000u, 0x00000100u, 0},  // deadline past the wrap, tick not yet wrapped
      {0x00000200u, 0x00000100u, 1},  // the tick wrapped too and reached it
      {0x00000010u, 0xFFFFFF00u, 1},  // set just before the wrap, tick wrapped past it
      {0xFFFFFE00u, 0xFFFFFF00u, 0},
  };
  for (const Case& c : cases) {
    fakeTick = c.tick;
    EXPECT_EQ(channel.TickDeadlineReached(c.deadline), c.reached) << std::hex << c.tick;
  }
  SetMBTickSource(nullptr);
}

}  // namespace
}  // namespace mbus
