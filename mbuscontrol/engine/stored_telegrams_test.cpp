// The stored-telegram readout of a channel against the ring-memory device peer.
#include "mbuscontrol/engine/stored_telegrams.h"

#include <gtest/gtest.h>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "mbuscontrol/engine/testing/peer_ports.h"
#include "tests/peers/mbus_line.h"
#include "tests/peers/ring_memory.h"

namespace mbus {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<unsigned char>;

Bytes Frame(const std::string& name) {
  return peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/" + name + ".hex");
}

// The stored time of day `day` (the stored-telegram number is the day's low five bits).
uint32_t Day(int day) { return peers::StoredTime(2004, 12, day, 23, 59); }

// A ring-memory device at address 5 on port 1 and a channel reading it.
class StoredTelegramsTest : public ::testing::Test {
 protected:
  StoredTelegramsTest()
      : device_(std::make_shared<peers::RingMemoryDevice>(5)), ports_({device_}) {}

  // Runs job 329 and returns the log it left.
  std::vector<MBChannelLogEntry> Readout() {
    MBChannel channel(0);
    channel.LOGMaxEntries = 50;
    MBPortSettings settings = testing::LineSettings(1);
    settings.COMRetries = 3;
    EXPECT_EQ(channel.OpenPort(nullptr, &settings, 0), 0);
    {
      MBusLockGuard lock(MBusLockLayer);
      channel.currentSettings = settings;
    }
    std::vector<std::unique_ptr<MBChannelJob>> jobs;
    jobs.push_back(testing::Job(329, 5));
    EXPECT_TRUE(testing::RunScript(channel, std::move(jobs), 60s));
    EXPECT_EQ(channel.jobResult, kReceiveNothing);  // the readout always ends with 4
    MBusLockGuard lock(MBusLockLog);
    EXPECT_TRUE(channel.storedWalk.buffer.empty());
    std::vector<MBChannelLogEntry> entries;
    for (const auto& e : channel.log) entries.push_back(*e);
    return entries;
  }

  std::shared_ptr<peers::RingMemoryDevice> device_;
  testing::PeerPorts ports_;
};

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }

TEST_F(StoredTelegramsTest, WalksBackAcrossBlocksAndStopsAtTheLimitPastNumberZero) {
  const Bytes edc = Frame("EDC");
  const Bytes acw = Frame("ACW_Itron-BM-plus-m");
  device_->SetWritePosition(0x0300, 100);
  // Oldest first: numbers 3, 3, 0, 0, 7, 9.
  const std::vector<std::pair<Bytes, int>> stored = {{edc, 3}, {acw, 3}, {edc, 0},
                                                     {acw, 0}, {acw, 7}, {edc, 9}};
  for (const auto& [frame, day] : stored) device_->Store(frame, Day(day));

  struct Case {
    int limit;
    size_t logged;  // newest first
  };
  for (const Case c : {Case{3, 4}, Case{1, 1}, Case{0, 6}, Case{200, 6}}) {
    device_->SetLimit(c.limit);
    const auto log = Readout();
    ASSERT_EQ(log.size(), c.logged) << c.limit;
    for (size_t i = 0; i < log.size(); ++i) {
      const auto& [frame, day] = stored[stored.size() - 1 - i];
      EXPECT_EQ(log[i].command, "5|253||");
      EXPECT_EQ(log[i].result, kReceiveLongFrame);
      EXPECT_EQ(log[i].received, Text(frame)) << c.limit << " " << i;
      EXPECT_EQ(log[i].timeStamp, "2004120" + std::to_string(day) + "235900");
    }
  }
  // Limit 0 read back to the erased space in front of the oldest record, and no further.
  const auto blocks = device_->BlocksRequested();
  ASSERT_FALSE(blocks.empty());
  EXPECT_EQ(blocks.back(), 0x0300);
}

TEST_F(StoredTelegramsTest, TheRingWrapsFromPageTwoToPage1F) {
  const Bytes edc = Frame("EDC");
  device_->SetWritePosition(0x1F7F, 300);
  for (int day = 1; day <= 3; ++day) device_->Store(edc, Day(day));
  device_->SetLimit(0);
  const auto log = Readout();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].timeStamp, "20041203235900");
  EXPECT_EQ(log[2].timeStamp, "20041201235900");
  EXPECT_EQ(device_->BlocksRequested(), (std::vector<int32_t>{0x0200, 0x1F7F}));
}

TEST_F(StoredTelegramsTest, ARecordOverFiveHundredBytesIsLoggedWholeAndTheWalkGoesOn) {
  const Bytes acw = Frame("ACW_Itron-BM-plus-m");
  Bytes big(600, 0x00);
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i % 200);
  device_->SetWritePosition(0x0500, 0);
  device_->Store(acw, Day(1));
  const Bytes bigRecord = device_->Store(big, Day(2));
  device_->Store(acw, Day(3));
  device_->SetLimit(0);
  const auto log = Readout();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].received, Text(acw));
  // Not a frame: it stays a container, with the whole record inside.
  ASSERT_EQ(log[1].received.size(), bigRecord.size() + 30);
  EXPECT_EQ(log[1].received.substr(25, bigRecord.size()), Text(bigRecord));
  EXPECT_EQ(log[2].received, Text(acw));
  EXPECT_EQ(log[2].timeStamp, "20041201235900");
}

// Records of up to 1023 bytes may start two blocks before the block they end in. Each is carried
// over the blocks it spans, and the older telegrams before it are still read.
TEST_F(StoredTelegramsTest, RecordsOverThreeBlocksAreCarriedWholeAndTheWalkGoesOn) {
  const Bytes acw = Frame("ACW_Itron-BM-plus-m");
  const int older = static_cast<int>(acw.size()) + 6;  // 72 bytes
  struct Case {
    int size;
    std::vector<int32_t> blocks;  // read, newest first
  };
  const Case cases[] = {
      {600, {0x0502, 0x0501, 0x0500}},
      {1000, {0x0502, 0x0501, 0x0500, 0x047F}},
  };
  for (const Case& c : cases) {
    const int size = c.size;
    SCOPED_TRACE(size);
    Bytes big(static_cast<size_t>(size) - 6);
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<unsigned char>(i % 200);
    // The long record ends at byte 9 of block 0502h and starts in block 0500h (the 1000-byte
    // one at its byte 34); the older record lies before it, in block 0500h or from block 047Fh
    // on, with erased memory in front. Offsets count on from block 0500h, backwards too.
    device_->SetWritePosition(0x0500, 1034 - size - older);
    device_->Store(acw, Day(1));
    const Bytes bigRecord = device_->Store(big, Day(2));
    device_->Store(acw, Day(3));
    device_->SetLimit(0);
    const size_t before = device_->BlocksRequested().size();
    const auto log = Readout();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].received, Text(acw));
    ASSERT_EQ(log[1].received.size(), bigRecord.size() + 30);
    EXPECT_EQ(log[1].received.substr(25, bigRecord.size()), Text(bigRecord));
    EXPECT_EQ(log[2].received, Text(acw));
    EXPECT_EQ(log[2].timeStamp, "20041201235900");
    const auto blocks = device_->BlocksRequested();
    EXPECT_EQ(std::vector<int32_t>(blocks.begin() + static_cast<long>(before), blocks.end()),
              c.blocks);
  }
}

TEST_F(StoredTelegramsTest, BadAndMissingAnswersEndTheReadout) {
  const Bytes acw = Frame("ACW_Itron-BM-plus-m");
  device_->SetWritePosition(0x0400, 0);
  device_->Store(acw, Day(1));
  device_->SetLimit(0);
  struct Case {
    peers::RingMemoryFaults faults;
    size_t requests;
    size_t logged;
  };
  const Case cases[] = {
      {{0, 3}, 3, 0},  // three bad block answers
      {{0, 2}, 4, 1},  // two bad ones, then the block and the erased one before it
      {{2, 0}, 2, 0},  // no answer to either try
  };
  for (const Case& c : cases) {
    device_->SetFaults(c.faults);
    const size_t before = device_->BlocksRequested().size();
    const auto log = Readout();
    EXPECT_EQ(device_->BlocksRequested().size() - before, c.requests);
    EXPECT_EQ(log.size(), c.logged);
  }
  // Without a limit record the readout ends before the first block.
  device_->SetLimit(-1);
  const size_t before = device_->BlocksRequested().size();
  EXPECT_TRUE(Readout().empty());
  EXPECT_EQ(device_->BlocksRequested().size(), before);
}

TEST_F(StoredTelegramsTest, ReadStoreInfoTakesTheBlockAndTheLimit) {
  // 04 FD 21: page 1Eh, block 45h (bits 9-15), byte 17h; 04 FD 2F: limit 12.
  const uint32_t where = 0x1Eu << 16 | 0x45u << 9 | 0x17u;
  Bytes body = {0x08,
                0x05,
                0x72,
                0x78,
                0x56,
                0x34,
                0x12,
                0x24,
                0x23,
                0x90,
                0x0E,
                0x01,
                0x00,
                0x00,
                0x00,
                0x04,
                0xFD,
                0x21,
                static_cast<unsigned char>(where),
                static_cast<unsigned char>(where >> 8),
                static_cast<unsigned char>(where >> 16),
                0x00,
                0x04,
                0xFD,
                0x2F,
                0x0C,
                0x00,
                0x00,
                0x00};
  Bytes frame = {0x68, static_cast<unsigned char>(body.size()),
                 static_cast<unsigned char>(body.size()), 0x68};
  unsigned char sum = 0;
  for (unsigned char b : body) sum = static_cast<unsigned char>(sum + b);
  frame.insert(frame.end(), body.begin(), body.end());
  frame.push_back(sum);
  frame.push_back(0x16);
  int32_t limit = 255, block = 7;
  ReadStoreInfo(frame.data(), static_cast<int32_t>(frame.size()), &limit, &block);
  EXPECT_EQ(limit, 12);
  EXPECT_EQ(block, 0x1E45);
}

}  // namespace
}  // namespace mbus
