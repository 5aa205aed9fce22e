// Joining split telegrams in logs of synthetic telegrams of the three manufacturers, built from
// EN 13757-3 records, with E5h acknowledgements between them.
#include "mbuscontrol/interface/log_telegram_merge.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "mbuscontrol/engine/locks.h"
#include "mbuscontrol/engine/testing/test_frames.h"
#include "mbuscontrol/interface/testing/control_session.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

// An RSP_UD of manufacturer `manufacturer`, version `version`, identification `ident` (BCD)
// with `records`.
Bytes Telegram(uint16_t manufacturer, uint8_t version, uint32_t ident, const Bytes& records) {
  Bytes body = {static_cast<unsigned char>(ident),
                static_cast<unsigned char>(ident >> 8),
                static_cast<unsigned char>(ident >> 16),
                static_cast<unsigned char>(ident >> 24),
                static_cast<unsigned char>(manufacturer),
                static_cast<unsigned char>(manufacturer >> 8),
                version,
                0x04,
                0x11,
                0x00,
                0x00,
                0x00};
  body.insert(body.end(), records.begin(), records.end());
  return testing::LongFrame(0x08, 0x72, body);
}

// A 22A2h (HUB) telegram of meter 12345678 with one energy record of `size` value bytes, so
// that each telegram of a group gets its own length.
Bytes Hub(uint32_t ident, int size, uint8_t version = 0x01) {
  Bytes records = {static_cast<unsigned char>(size == 2 ? 0x02 : size == 3 ? 0x03 : 0x04), 0x06};
  for (int i = 0; i < size; ++i) records.push_back(static_cast<unsigned char>(0x10 + i));
  return Telegram(0x22A2, version, ident, records);
}

// A 31-byte telegram of the counter-value meters: a text record whose six characters lie at
// bytes 23 to 28.
Bytes CounterTelegram(uint16_t manufacturer, uint8_t version, const std::string& digits) {
  Bytes records = {0x0D, 0xFD, 0x11, 0x06};
  records.insert(records.end(), digits.begin(), digits.end());
  return Telegram(manufacturer, version, 0x12345678, records);
}

// The long telegram of a counter-value meter.
Bytes CounterBase(uint16_t manufacturer, uint8_t version) {
  return Telegram(
      manufacturer, version, 0x12345678,
      {0x04, 0x13, 0x01, 0x02, 0x03, 0x04, 0x02, 0x59, 0x10, 0x20, 0x02, 0x5D, 0x08, 0x20});
}

std::unique_ptr<MBChannelLogEntry> Entry(const Bytes& frame, const std::string& command) {
  auto entry = std::make_unique<MBChannelLogEntry>();
  entry->result = 3;
  entry->receivedSomething = 1;
  entry->C = frame[4];
  entry->A = frame[5];
  entry->CI = frame[6];
  entry->timeStamp = "20240101120000";
  entry->command = command;
  entry->received.assign(frame.begin(), frame.end());
  return entry;
}

std::unique_ptr<MBChannelLogEntry> E5() {
  auto entry = std::make_unique<MBChannelLogEntry>();
  entry->result = 0;
  entry->receivedSomething = 1;
  entry->received = "\xE5";
  entry->command = "3|1||";
  return entry;
}

// A log of `frames` (the single byte E5h an acknowledgement), each command "5|<n>||".
MBChannelLog Log(const std::vector<Bytes>& frames) {
  MBChannelLog log;
  for (const Bytes& frame : frames) {
    log.push_back(frame.size() == 1 ? E5() : Entry(frame, "5|" + std::to_string(log.size()) + "||"));
  }
  return log;
}

std::string Str(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// `frame` without its last two bytes, from `from` on.
std::string Body(const Bytes& frame, std::size_t from) {
  return Str(frame).substr(from, frame.size() - 2 - from);
}

std::vector<std::string> Received(const MBChannelLog& log) {
  std::vector<std::string> received;
  for (const auto& entry : log) received.push_back(entry->received);
  return received;
}

// An acknowledgement; as the last entry of a log it stands for the newest entry, which never
// takes part.
const Bytes kE5 = {0xE5};
const Bytes kNewest = kE5;

TEST(LogTelegramMergeTest, JoinsThreeTelegramsOfOneMeter) {
  const Bytes a = Hub(0x12345678, 4), b = Hub(0x12345678, 2), c = Hub(0x12345678, 3);
  // Shortest first, its checksum and stop byte at the end.
  const std::string joined = Body(b, 0) + Body(c, 19) + Body(a, 19) + Str(b).substr(b.size() - 2);
  struct Case {
    const char* what;
    std::vector<Bytes> frames;
    std::vector<std::string> after;  // empty: the log stays as it was
  };
  const Case cases[] = {
      {"three and a newer entry", {a, b, c, kNewest}, {joined, Str(kNewest)}},
      {"acknowledgements between", {a, kE5, b, kE5, c, kNewest}, {joined, Str(kNewest)}},
      {"the newest never takes part", {a, b, c}, {}},
      {"equal lengths", {a, Hub(0x12345678, 4), Hub(0x12345678, 4), kNewest}, {}},
      {"two lengths equal", {a, b, Hub(0x12345678, 2), kNewest}, {}},
      {"another meter", {a, b, Hub(0x12345679, 3), kNewest}, {}},
      {"version 10h", {Hub(1, 4, 0x10), Hub(1, 2, 0x10), Hub(1, 3, 0x10), kNewest}, {}},
  };
  for (const Case& c : cases) {
    MBChannelLog log = Log(c.frames);
    const std::vector<std::string> before = Received(log);
    JoinSplitTelegrams(log);
    EXPECT_EQ(Received(log), c.after.empty() ? before : c.after) << c.what;
  }
  // The joined entry keeps the first entry's command; the L field stays as it was.
  MBChannelLog log = Log({a, b, c, kNewest});
  JoinSplitTelegrams(log);
  EXPECT_EQ(log[0]->command, "5|0||");
  EXPECT_EQ(log[0]->received.size(), a.size() + b.size() + c.size() - 42);
  EXPECT_EQ(static_cast<unsigned char>(log[0]->received[1]), b[1]);
}

TEST(LogTelegramMergeTest, CounterValuesOfTwoShortTelegramsBecomeRecords) {
  const Bytes base = CounterBase(0x2324, 0x01);
  const Bytes first = CounterTelegram(0x2324, 0x01, "00012A");
  const Bytes second = CounterTelegram(0x2324, 0x01, "000100");
  ASSERT_EQ(first.size(), 31u);
  const std::string records = std::string("\x04\xFD\x3A\x2A\x01\x00\x00", 7) +
                              std::string("\x44\xFD\x3A\x00\x01\x00\x00", 7);
  const auto extended = [&](const Bytes& b) {
    return Body(b, 0) + records + Str(b).substr(b.size() - 2);
  };
  const Bytes rke = CounterBase(0x4965, 0x85);
  struct Case {
    const char* what;
    std::vector<Bytes> frames;
    std::vector<std::string> after;
  };
  const Case cases[] = {
      {"long first", {base, first, second, kNewest}, {extended(base), Str(kNewest)}},
      {"acknowledgements between",
       {base, kE5, first, kE5, second, kNewest},
       {extended(base), Str(kNewest)}},
      // The long telegram last: the first short one is S, the entry's own bytes the other.
      {"long last",
       {CounterTelegram(0x4965, 0x85, "000100"), CounterTelegram(0x4965, 0x85, "00012A"), rke,
        kNewest},
       {extended(rke), Str(kNewest)}},
      // "a:F0g0": a is 10, ":" and F 15, g outside "0" to "f" 0.
      {"hexadecimal characters",
       {base, CounterTelegram(0x2324, 0x01, "a:F0g0"), second, kNewest},
       {Body(base, 0) + std::string("\x04\xFD\x3A\x00\xF0\xAF\x00", 7) +
            std::string("\x44\xFD\x3A\x00\x01\x00\x00", 7) + Str(base).substr(base.size() - 2),
        Str(kNewest)}},
      {"the newest never takes part", {base, first, second}, {}},
      {"version 40h",
       {CounterBase(0x2324, 0x40), CounterTelegram(0x2324, 0x40, "000001"),
        CounterTelegram(0x2324, 0x40, "000002"), kNewest},
       {}},
      {"short one not 31 bytes", {base, first, CounterBase(0x2324, 0x01), kNewest}, {}},
      // S not shorter than either other: the roles are open.
      {"short one between", {first, base, second, kNewest}, {}},
  };
  for (const Case& c : cases) {
    MBChannelLog log = Log(c.frames);
    const std::vector<std::string> before = Received(log);
    AppendCounterValues(log);
    EXPECT_EQ(Received(log), c.after.empty() ? before : c.after) << c.what;
  }
}

// Two dated maxima (type F date, function field maximum) each followed by a real maximum.
Bytes HubWithMaxima() {
  return Telegram(0x22A2, 0x02, 0x12345678,
                  {0x14, 0x6D, 0x1E, 0x0A, 0x0F, 0x33,          // 15.03.2024 10:30
                   0x15, 0x2B, 0x00, 0x00, 0xC0, 0x3F,          // 1.5 W
                   0x04, 0x06, 0x01, 0x00, 0x00, 0x00,          // an energy value between
                   0x14, 0x6D, 0x05, 0x17, 0x01, 0x31,          // 01.01.2024 23:05
                   0x15, 0xAB, 0x3C, 0x00, 0x00, 0x20, 0x40});  // 2.5 with a VIFE
}

TEST(LogTelegramMergeTest, EveryDatedMaximumGetsAnEntryOfItsOwn) {
  const Bytes hub = HubWithMaxima();
  MBChannelLog log = Log({hub, kNewest});
  AddDatedMaximumEntries(log);
  ASSERT_EQ(log.size(), 4u);
  const std::string head = Str(hub).substr(0, 19);
  EXPECT_EQ(log[2]->timeStamp, "20240315103000");
  EXPECT_EQ(log[2]->received, head + std::string("\xD5\x81\x03\x2B\x00\x00\xC0\x3F\x11\x16", 10));
  EXPECT_EQ(log[3]->timeStamp, "20240101230500");
  EXPECT_EQ(log[3]->received,
            head + std::string("\xD5\x81\x03\xAB\x3C\x00\x00\x20\x40\x11\x16", 11));
  for (std::size_t i : {2u, 3u}) {
    EXPECT_EQ(log[i]->command, "5|0||");
    EXPECT_EQ(log[i]->result, 3);
    EXPECT_EQ(log[i]->CI, 0x72);
  }
  // A second call adds them again; the newest entry alone adds nothing.
  AddDatedMaximumEntries(log);
  EXPECT_EQ(log.size(), 6u);
  MBChannelLog alone = Log({hub});
  AddDatedMaximumEntries(alone);
  EXPECT_EQ(alone.size(), 1u);
}

// The members join the telegrams of the current channel's log.
TEST(LogTelegramMergeTest, MembersWorkOnTheCurrentChannelsLog) {
  platform::automation::Object control = testing::NewControl();
  MBChannel& channel = *MBusChannelObjects[MBusCurrentChannel];
  const Bytes a = Hub(0x12345678, 4), b = Hub(0x12345678, 2), c = Hub(0x12345678, 3);
  {
    MBusLockGuard lock(MBusLockLog);
    channel.log = Log({a, b, c, HubWithMaxima(), kNewest});
  }
  control.Call("LOGInterpretSpecial");
  control.Call("LOGInterpretSpecial2");
  MBusLockGuard lock(MBusLockLog);
  ASSERT_EQ(channel.log.size(), 5u);
  EXPECT_EQ(channel.log[0]->received.size(), a.size() + b.size() + c.size() - 42);
  EXPECT_EQ(channel.log[3]->timeStamp, "20240315103000");
  EXPECT_EQ(channel.log[4]->timeStamp, "20240101230500");
}

}  // namespace
}  // namespace mbus
