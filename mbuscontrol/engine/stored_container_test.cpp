// The stored-telegram container: block stepping, stored times and unpacking.
#include "mbuscontrol/engine/stored_container.h"

#include <gtest/gtest.h>

#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/channel_lines.h"
#include "tests/peers/mbus_line.h"
#include "tests/peers/ring_memory.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(StoredContainerTest, BlockBeforeWrapsPagesAndTheRing) {
  // 0x0200 wraps the ring to 0x1F7F, 0x0300 and 0x1F00 step back to block 7Fh of the page before,
  // and nonzero blocks just count down.
  const std::pair<int32_t, int32_t> cases[] = {
      {0x0200, 0x1F7F}, {0x0300, 0x027F}, {0x1F05, 0x1F04}, {0x0201, 0x0200}, {0x1F00, 0x1E7F}};
  for (const auto& [address, before] : cases) {
    EXPECT_EQ(StoredBlockBefore(address), before) << std::hex << address;
  }
}

TEST(StoredContainerTest, StoredTimeStamps) {
  EXPECT_EQ(StoredTimeStamp(peers::StoredTime(2004, 12, 31, 23, 59)), "20041231235900");
  EXPECT_EQ(StoredTimeStamp(peers::StoredTime(2005, 1, 2, 8, 5)), "20050102080500");
  // 98 is printed with century 19 and 97 with century 20.
  EXPECT_EQ(StoredTimeStamp(peers::StoredTime(1998, 6, 1, 0, 0)), "19980601000000");
  EXPECT_EQ(StoredTimeStamp(peers::StoredTime(2097, 6, 1, 0, 0)), "20970601000000");
  // Fields beyond their range are written at their greatest value.
  EXPECT_EQ(StoredTimeStamp(15u << 24 | 7u << 16 | 31u << 8 | 63u), "20001207235900");
}

// A stored record of `frame` with the stored time of 31.12.2004 23:59.
Bytes Record(Bytes frame) {
  const uint32_t time = peers::StoredTime(2004, 12, 31, 23, 59);
  for (int i = 0; i < 4; ++i) frame.push_back(static_cast<unsigned char>(time >> (8 * i)));
  // The length counts the telegram, the four time bytes and its own two bytes.
  const size_t length = frame.size() + 2;
  frame.push_back(static_cast<unsigned char>(length));
  frame.push_back(static_cast<unsigned char>(length >> 8));
  return frame;
}

// The preset fields differ from what unpacking writes, so the tests can tell whether the entry was
// replaced or left as it was.
MBChannelLogEntry EntryOf(const Bytes& container) {
  MBChannelLogEntry entry;
  entry.result = 3;
  entry.C = 0x08;
  entry.A = 0xFD;
  entry.CI = 0x72;
  entry.longFrameType = 1;
  entry.timeStamp = "20260101000000";
  entry.received.assign(container.begin(), container.end());
  return entry;
}

TEST(StoredContainerTest, ContainerOfALongFrameUnpacksToTheFrameAtItsStoredTime) {
  const Bytes frame = peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/EDC.hex");
  // frame.size() + 6 is the record length: the telegram plus the time and length bytes.
  const Bytes container = StoredContainer(Record(frame).data(), static_cast<int>(frame.size() + 6));
  // 36 = the 30 bytes of container overhead plus the record's 6 trailer bytes; L is record + 22 =
  // frame + 28.
  ASSERT_EQ(container.size(), frame.size() + 36);
  const int L = container[1] | container[2] << 8;
  EXPECT_EQ(L, static_cast<int>(frame.size()) + 28);
  EXPECT_EQ(static_cast<int>(container.size()), L + 8);  // an extended frame's own length rule

  MBChannelLogEntry entry = EntryOf(container);
  UnpackStoredTelegram(entry);
  EXPECT_EQ(entry.received, std::string(frame.begin(), frame.end()));
  EXPECT_EQ(entry.timeStamp, "20041231235900");
  EXPECT_EQ(entry.result, 3);
  // C and A come from the inner EDC frame, not from the container's preset 08h and FDh.
  EXPECT_EQ(entry.C, 0x28);
  EXPECT_EQ(entry.A, 0x01);
  EXPECT_EQ(entry.CI, 0x72);
  EXPECT_EQ(entry.longFrameType, 1);
  EXPECT_EQ(entry.receivedSomething, 1);
}

TEST(StoredContainerTest, ContainersThatFailTheChecksStayAsTheyAre) {
  const Bytes frame = peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/EDC.hex");
  Bytes badSum = frame;
  badSum[badSum.size() - 2] ^= 1;
  Bytes badStop = frame;
  badStop.back() = 0x17;
  const Bytes shortFrame(frame.begin(), frame.begin() + 20);
  // A flipped checksum, a wrong stop byte, and a 20-byte cut whose L field no longer matches the
  // record length each fail the inner checks.
  for (const Bytes& inner : {badSum, badStop, shortFrame}) {
    const Bytes record = Record(inner);
    MBChannelLogEntry entry =
        EntryOf(StoredContainer(record.data(), static_cast<int>(record.size())));
    const MBChannelLogEntry before = entry;
    UnpackStoredTelegram(entry);
    EXPECT_EQ(entry.received, before.received);
    EXPECT_EQ(entry.timeStamp, before.timeStamp);
    EXPECT_EQ(entry.C, 0x08);
  }
  // Not a container: a container's marker letters are missing.
  const Bytes record = Record(frame);
  Bytes noMarker = StoredContainer(record.data(), static_cast<int>(record.size()));
  // Index 23 is the middle letter of the front "HYC", so the entry is not taken as a container at
  // all and keeps its full size.
  noMarker[23] = 'X';
  MBChannelLogEntry entry = EntryOf(noMarker);
  UnpackStoredTelegram(entry);
  EXPECT_EQ(entry.received.size(), noMarker.size());
}

TEST(StoredContainerTest, LongFrameTypeFollowsTheInnerCI) {
  const std::pair<unsigned char, int> cases[] = {{0x72, 1}, {0x73, 0}, {0x76, 3}, {0x77, 2}};
  for (const auto& [ci, type] : cases) {
    // L = 5 covers C, A, CI and two data bytes; the checksum is summed over indices 4 to 8.
    Bytes frame = {0x68, 0x05, 0x05, 0x68, 0x08, 0x01, ci, 0x01, 0x02, 0x00, 0x16};
    unsigned char sum = 0;
    for (int i = 4; i < 9; ++i)
      sum = static_cast<unsigned char>(sum + frame[static_cast<size_t>(i)]);
    frame[9] = sum;
    const Bytes record = Record(frame);
    MBChannelLogEntry entry =
        EntryOf(StoredContainer(record.data(), static_cast<int>(record.size())));
    UnpackStoredTelegram(entry);
    EXPECT_EQ(entry.longFrameType, type) << std::hex << int{ci};
    // In every case the received text keeps the frame's 11 bytes.
    EXPECT_EQ(entry.received.size(), frame.size());
  }
}

TEST(StoredContainerTest, StoredRadioTelegramIsDecryptedWhenUnpacked) {
  MBusDESKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  // A 54-byte radio frame of version 07h: its 32 protected bytes are scrambled.
  Bytes frame = {0x68, 0x30, 0x30, 0x68, 0x08, 0x01, 0x72, 0x78, 0x56, 0x34,
                 0x12, 0x2D, 0x2C, 0x07, 0x07, 0x21, 0x00, 0x00, 0x00, 0x0F};
  frame.insert(frame.end(), 32, 0x00);
  frame[20] = 0x55;  // an all-zero first block is taken as plain
  unsigned char sum = 0;
  // The checksum covers bytes 4 to 51; with the sum and stop byte appended the frame is 20 + 32 +
  // 2 = 54 bytes.
  for (size_t i = 4; i < frame.size(); ++i) sum = static_cast<unsigned char>(sum + frame[i]);
  frame.push_back(sum);
  frame.push_back(0x16);
  const Bytes record = Record(frame);
  MBChannelLogEntry entry =
      EntryOf(StoredContainer(record.data(), static_cast<int>(record.size())));
  UnpackStoredTelegram(entry);
  // The global key is reset before any ASSERT can leave the test, so it cannot leak into later
  // tests.
  ResetMBusKeys();
  ASSERT_EQ(entry.received.size(), 53u);
  EXPECT_EQ(static_cast<unsigned char>(entry.received[19]), 0x02);
  EXPECT_EQ(static_cast<unsigned char>(entry.received[20]), 0x6C);
  EXPECT_EQ(entry.timeStamp, "20041231235900");
}

}  // namespace
}  // namespace mbus
