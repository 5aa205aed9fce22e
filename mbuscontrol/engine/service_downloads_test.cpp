// A central unit's memory image and reading lines as telegram-log entries.
#include "mbuscontrol/engine/service_downloads.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/mb_channel.h"
#include "tests/peers/mbus_line.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;

// A record: length word, DDMMYYhhmm, the telegram.
Bytes Record(const std::string& stamp, const Bytes& telegram) {
  // The length word counts itself and the ten stamp digits along with the telegram, as
  // LogDownloadedRecords reads it; a one-byte E5 answer gives w = 13.
  const size_t w = 12 + telegram.size();
  std::string r = {static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)};
  r += stamp;
  r.append(telegram.begin(), telegram.end());
  return Bytes(r.begin(), r.end());
}

void Append(Bytes& image, const Bytes& part) {
  image.insert(image.end(), part.begin(), part.end());
}

// Turns bytes into a string so they compare directly with an entry's `received` text.
std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Copies the checked fields of each log entry by value, so the expectations read the log as it was
// after the call.
struct Seen {
  std::string stamp;
  std::string command;
  int result;
  int C, A, CI, type;
  std::string received;
};

std::vector<Seen> Entries(const MBChannel& channel) {
  std::vector<Seen> seen;
  for (const auto& e : channel.log) {
    seen.push_back(
        {e->timeStamp, e->command, e->result, e->C, e->A, e->CI, e->longFrameType, e->received});
  }
  return seen;
}

TEST(LogDownloadedRecordsTest, ImageRecordsBecomeEntriesInTimeOrder) {
  const Bytes edc = peers::ReadHexTelegram(std::string(MBUS_TESTDATA_DIR) + "/frames/EDC.hex");
  const Bytes e5 = {0xE5};
  Bytes image;
  Append(image, Record("0201050805", edc));  // 02.01.2005 08:05
  Append(image, {0x00, 0x00});               // a zero word is skipped
  Append(image, Record("3112042359", e5));   // 31.12.2004 23:59, no long frame
  Append(image, {0xFF, 0x3F});               // the rest of the block holds nothing
  // The FF 3F word is 3FFFh, so the reader jumps to offset 1024 and never reads these AA padding
  // bytes as records.
  image.resize(1024, 0xAA);
  // "xx" fails the digit check, so the reader steps over this record by its length word and makes
  // no entry.
  Append(image, Record("31129923xx", edc));  // a bad time stamp
  Append(image, Record("3112992359", e5));   // 1999
  Append(image, Record("0201050805", e5));   // the same time as the first: after it
  // The word 0Dh claims 13 bytes, but only one byte follows, so pos + w passes the image length
  // and no entry is made.
  Append(image, {0x0D, 0x00, 0x31});         // ends beyond the image

  MBChannel channel(kMBusChannelCount);
  channel.LOGMaxEntries = 10;
  LogDownloadedRecords(channel, image.data(), static_cast<int32_t>(image.size()));
  const auto seen = Entries(channel);
  // Two E5 records from 2004 and 1999, the first EDC record and the last E5 record make four
  // entries.
  ASSERT_EQ(seen.size(), 4u);
  // record[6] is '9', so the year takes "19"; DDMMYYhhmm "3112992359" becomes 1999 12 31 23 59,
  // with seconds "00".
  EXPECT_EQ(seen[0].stamp, "19991231235900");
  EXPECT_EQ(seen[1].stamp, "20041231235900");
  EXPECT_EQ(seen[2].stamp, "20050102080500");
  // The insertion moves back only past strictly later stamps, so an equal stamp stays behind the
  // entry logged before it.
  EXPECT_EQ(seen[3].stamp, "20050102080500");
  for (const Seen& s : seen) EXPECT_EQ(s.command, "129|253||");
  // The long frame keeps its bytes and fields; the E5 records are raw answers.
  EXPECT_EQ(seen[2].received, Text(edc));
  EXPECT_EQ(seen[2].result, 3);
  // C, A and CI are telegram bytes 4, 5 and 6, which sit at record offsets 16 to 18.
  EXPECT_EQ(seen[2].C, 0x28);
  EXPECT_EQ(seen[2].A, 0x01);
  EXPECT_EQ(seen[2].CI, 0x72);
  EXPECT_EQ(seen[2].type, 1);
  EXPECT_EQ(seen[3].result, 0);
  EXPECT_EQ(seen[3].received, "\xE5");
  EXPECT_EQ(seen[3].C, 0);
}

TEST(LogDownloadedRecordsTest, OlderEntriesStayAndTheLimitDropsTheOldest) {
  MBChannel channel(kMBusChannelCount);
  channel.LOGMaxEntries = 3;
  channel.AddLogEntry("1|||", 4, nullptr, 0, 4, 0, 0, 0, 0, 0);
  // The search for a record's place stops at the log size the call started with, so this entry is
  // never passed despite its later stamp.
  channel.log.back()->timeStamp = "20300101000000";  // newer than the image: still first
  Bytes image;
  Append(image, Record("0201050900", {0xE5}));
  Append(image, Record("0201050800", {0xE5}));
  Append(image, Record("0201050700", {0xE5}));
  LogDownloadedRecords(channel, image.data(), static_cast<int32_t>(image.size()));
  const auto seen = Entries(channel);
  // Trace: [X, 09:00], then [X, 08:00, 09:00], then [X, 07:00, 08:00, 09:00]; four entries exceed
  // the limit of 3, so TrimLog drops X, the front entry.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].stamp, "20050102070000");
  EXPECT_EQ(seen[1].stamp, "20050102080000");
  EXPECT_EQ(seen[2].stamp, "20050102090000");

  // A limit below 1 returns before the image is read, so the log keeps its three entries.
  channel.LOGMaxEntries = 0;
  LogDownloadedRecords(channel, image.data(), static_cast<int32_t>(image.size()));
  EXPECT_EQ(channel.log.size(), 3u);
}

// The packed date and time of a reading line, fields as given (no range check).
std::string Packed(unsigned year, unsigned month, unsigned day, unsigned hour, unsigned minute,
                   unsigned halfSeconds) {
  // Year since 1980 from bit 25 up, month in bits 21 to 24, day 16 to 20, hour 11 to 15, minute 5
  // to 10, half-seconds 0 to 4.
  const unsigned long long v = (static_cast<unsigned long long>(year - 1980) << 25) |
                               (month << 21) | (day << 16) | (hour << 11) | (minute << 5) |
                               halfSeconds;
  char text[16];
  // LogRecordLine reads these eleven decimal digits from positions 11 to 21.
  std::snprintf(text, sizeof text, "%011llu", v);
  return text;
}

// A 48-byte reading line.
std::string Line(const std::string& packed, const std::string& unit, const std::string& type) {
  // Address digits at 3 to 10 are read in reversed pairs (78 56 34 12), the value at 23 to 30 the
  // same way (45 23 01 00), the unit at 31 to 33, the type at 34 and 35, "0442" as 42 04, and "07"
  // as decimal 7.
  std::string line =
      "001" + std::string("12345678") + packed + ";" + "00012345" + unit + type + "0442" + "07";
  line.resize(48, ' ');
  return line;
}

const unsigned char* Bytes48(const std::string& line) {
  return reinterpret_cast<const unsigned char*>(line.data());
}

TEST(LogRecordLineTest, LinesBecomeSyntheticLongFrames) {
  MBChannel channel(kMBusChannelCount);
  channel.LOGMaxEntries = 10;
  // Five half-seconds give 10 seconds, hence the stamp ...080510.
  EXPECT_EQ(LogRecordLine(channel, Bytes48(Line(Packed(2005, 1, 2, 8, 5, 5), "003", "11"))), 1);
  EXPECT_EQ(LogRecordLine(channel, Bytes48(Line(Packed(2005, 13, 0, 25, 61, 31), "007", "20"))), 1);
  // Type 12 is neither 11 nor 20, so no entry is made, yet the call still returns 1.
  EXPECT_EQ(LogRecordLine(channel, Bytes48(Line(Packed(2005, 1, 2, 8, 5, 5), "003", "12"))), 1);
  const auto seen = Entries(channel);
  ASSERT_EQ(seen.size(), 2u);
  // Month 13, day 0, hour 25, minute 61 and 62 seconds fall back to 1, 1, 0, 0 and 0; it is the
  // older reading and goes first.
  EXPECT_EQ(seen[0].stamp, "20050101000000");
  EXPECT_EQ(seen[1].stamp, "20050102080510");
  EXPECT_EQ(seen[1].command, "205|253||");
  EXPECT_EQ(seen[1].result, 3);
  EXPECT_EQ(seen[1].type, 1);
  EXPECT_EQ(seen[1].C, 0x08);
  EXPECT_EQ(seen[1].A, 0xFD);
  EXPECT_EQ(seen[1].CI, 0x72);
  const Bytes unit3 = {0x68, 0x15, 0x15, 0x68, 0x08, 0xFD, 0x72, 0x78, 0x56,
                       0x34, 0x12, 0x42, 0x04, 0x37, 0x07, 0x00, 0x00, 0x00,
                       0x00, 0x0C, 0x04, 0x45, 0x23, 0x01, 0x00, 0x00, 0x16};
  EXPECT_EQ(seen[1].received, Text(unit3));
  // Unit code 7 takes two VIF bytes FBh 00h, and the length grows by one.
  const std::string& unit7 = seen[0].received;
  ASSERT_EQ(unit7.size(), 28u);
  EXPECT_EQ(unit7.substr(0, 4), "\x68\x16\x16\x68");
  // Byte 19 is the DIF 0Ch, and the two VIF bytes follow it.
  EXPECT_EQ(unit7.substr(19, 3), std::string("\x0C\xFB\x00", 3));
}

TEST(LogRecordLineTest, VifFollowsTheUnitCode) {
  const struct {
    const char* unit;
    std::string vif;
  } cases[] = {
      {"002", "\x03"},     {"006", "\x07"},     {"038", "\x10"}, {"045", "\x17"},
      {"010", "\xFB\x03"}, {"046", "\xFB\x10"}, {"099", "\x63"}, {"300", "\x16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    MBChannel channel(kMBusChannelCount);
    channel.LOGMaxEntries = 10;
    LogRecordLine(channel, Bytes48(Line(Packed(2005, 1, 2, 8, 5, 5), c.unit, "11")));
    ASSERT_EQ(channel.log.size(), 1u);
    // Unit 300 is taken modulo 256, giving 44; 44 lies in 38 to 45, so the VIF is 44 - 22 = 16h.
    EXPECT_EQ(channel.log[0]->received.substr(20, c.vif.size()), c.vif);
  }
}

TEST(LogRecordLineTest, ALineGoesBeforeNewerLinesButNotBeforeOtherEntries) {
  MBChannel channel(kMBusChannelCount);
  channel.LOGMaxEntries = 3;
  channel.AddLogEntry("5|1||", 5, nullptr, 0, 4, 0, 0, 0, 0, 0);
  channel.log.back()->timeStamp = "20300101000000";
  // A line moves back only past "205|" entries with later stamps, so it stops behind "5|1||"
  // despite that entry's 2030 stamp.
  LogRecordLine(channel, Bytes48(Line(Packed(2006, 1, 1, 0, 0, 0), "003", "11")));
  LogRecordLine(channel, Bytes48(Line(Packed(2005, 1, 1, 0, 0, 0), "003", "11")));
  auto seen = Entries(channel);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].command, "5|1||");
  EXPECT_EQ(seen[1].stamp, "20050101000000");
  EXPECT_EQ(seen[2].stamp, "20060101000000");
  // Past the limit the oldest entry goes.
  LogRecordLine(channel, Bytes48(Line(Packed(2004, 1, 1, 0, 0, 0), "003", "11")));
  seen = Entries(channel);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].stamp, "20040101000000");
  EXPECT_EQ(seen[2].stamp, "20060101000000");
}

}  // namespace
}  // namespace mbus
