// Memory-image records and reading lines of a central unit as telegram-log entries.
//
// An image record: a length word (low byte first, low 15 bits, the word included), the time
// as ten ASCII digits DDMMYYhhmm, then the telegram as the unit received it. A word of 3FFFh
// ends the records of its 1024-byte block; 0 and other words from 0FFFh on are skipped.
#include "mbuscontrol/engine/service_downloads.h"

#include <cstdio>
#include <memory>
#include <string>

#include "mbuscontrol/engine/mb_channel.h"

namespace mbus {

namespace {

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// Digit pair (high, low) as one byte 16 x high + low.
unsigned char DigitPair(const unsigned char* at) {
  return static_cast<unsigned char>(16 * (at[0] - '0') + (at[1] - '0'));
}

// Drops the oldest entries past the log's limit; returns how many.
int32_t TrimLog(MBChannel& channel) {
  int32_t dropped = 0;
  while (static_cast<int32_t>(channel.log.size()) > channel.LOGMaxEntries && !channel.log.empty()) {
    channel.log.erase(channel.log.begin());
    ++dropped;
  }
  return dropped;
}

// The log entry of one image record of w bytes at `record`.
std::unique_ptr<MBChannelLogEntry> RecordEntry(const unsigned char* record, int32_t w) {
  auto entry = std::make_unique<MBChannelLogEntry>();
  const auto digits = [record](int offset) {
    return std::string(reinterpret_cast<const char*>(record + offset), 2);
  };
  entry->timeStamp = (record[6] == '9' ? "19" : "20") + digits(6) + digits(4) + digits(2) +
                     digits(8) + digits(10) + "00";
  entry->command = "129|253||";
  entry->received.assign(reinterpret_cast<const char*>(record + 12), static_cast<size_t>(w - 12));
  entry->receivedSomething = 1;
  if (record[12] == 0x68) {
    // A telegram too short to hold C, A or CI leaves that field 0.
    entry->result = 3;
    if (w > 16) entry->C = record[16];
    if (w > 17) entry->A = record[17];
    if (w > 18) entry->CI = record[18];
    entry->longFrameType = LongFrameTypeOfCI(entry->CI);
  } else {
    entry->result = 0;
  }
  return entry;
}

// The VIF bytes of a reading line's unit code; returns their count (1 or 2).
int UnitVif(int unit, unsigned char* vif) {
  const int u = unit % 256;
  if (u >= 2 && u <= 6) {
    vif[0] = static_cast<unsigned char>(u + 1);
  } else if (u >= 38 && u <= 45) {
    vif[0] = static_cast<unsigned char>(u - 22);
  } else if (u >= 7 && u <= 10) {
    vif[0] = 0xFB;
    vif[1] = static_cast<unsigned char>(u - 7);
    return 2;
  } else if (u == 46) {
    vif[0] = 0xFB;
    vif[1] = 0x10;
    return 2;
  } else {
    vif[0] = static_cast<unsigned char>(u);
  }
  return 1;
}

// YYYYMMDDhhmmss of a reading line's packed date and time.
std::string PackedTimeStamp(uint32_t packed) {
  const unsigned year = (packed >> 25) + 1980;
  unsigned month = (packed >> 21) & 0x0F;
  if (month == 0 || month > 12) month = 1;
  unsigned day = (packed >> 16) & 0x1F;
  if (day == 0) day = 1;
  unsigned hour = (packed >> 11) & 0x1F;
  if (hour > 23) hour = 0;
  unsigned minute = (packed >> 5) & 0x3F;
  if (minute > 59) minute = 0;
  const unsigned half = packed & 0x1F;
  const unsigned second = half > 29 ? 0 : 2 * half;
  char text[32];
  std::snprintf(text, sizeof text, "%04u%02u%02u%02u%02u%02u", year, month, day, hour, minute,
                second);
  return text;
}

}  // namespace

void LogDownloadedRecords(MBChannel& channel, const unsigned char* image, int32_t length) {
  if (channel.LOGMaxEntries < 1) return;
  auto& log = channel.log;
  int32_t first = static_cast<int32_t>(log.size());
  int32_t pos = 0;
  while (pos + 2 <= length) {
    const int32_t w = (image[pos] | (image[pos + 1] << 8)) & 0x7FFF;
    if (w == 0x3FFF) {
      pos = (pos / 1024 + 1) * 1024;
      continue;
    }
    if (w == 0 || w >= 0x0FFF) {
      pos += 2;
      continue;
    }
    const unsigned char* record = image + pos;
    bool stamped = w > 12 && pos + w <= length;
    for (int k = 2; stamped && k < 12; ++k) stamped = IsDigit(record[k]);
    if (stamped) {
      auto entry = RecordEntry(record, w);
      int32_t at = static_cast<int32_t>(log.size());
      while (at > first && log[static_cast<size_t>(at - 1)]->timeStamp > entry->timeStamp) --at;
      log.insert(log.begin() + at, std::move(entry));
      first -= TrimLog(channel);
      if (first < 0) first = 0;
    }
    pos += w;
  }
}

int32_t LogRecordLine(MBChannel& channel, const unsigned char* line) {
  const int type = 10 * (line[34] - '0') + (line[35] - '0');
  if (type != 11 && type != 20) return 1;
  if (channel.LOGMaxEntries < 1) return 1;
  uint64_t packed = 0;
  for (int i = 11; i <= 21; ++i) packed = packed * 10 + static_cast<uint64_t>(line[i] - '0');
  const int unit = 100 * (line[31] - '0') + 10 * (line[32] - '0') + (line[33] - '0');
  unsigned char vif[2];
  const int vifCount = UnitVif(unit, vif);
  const unsigned char lengthByte = vifCount == 2 ? 0x16 : 0x15;
  std::string t = {
      '\x68', static_cast<char>(lengthByte), static_cast<char>(lengthByte), '\x68', '\x08', '\xFD',
      '\x72'};
  for (int at : {9, 7, 5, 3}) t.push_back(static_cast<char>(DigitPair(line + at)));
  t.push_back(static_cast<char>(DigitPair(line + 38)));
  t.push_back(static_cast<char>(DigitPair(line + 36)));
  t.push_back('\x37');
  t.push_back(static_cast<char>(10 * (line[40] - '0') + (line[41] - '0')));
  t.append(4, '\0');  // access number, status, signature
  t.push_back('\x0C');
  t.append(reinterpret_cast<const char*>(vif), static_cast<size_t>(vifCount));
  for (int at : {29, 27, 25, 23}) t.push_back(static_cast<char>(DigitPair(line + at)));
  t.push_back('\0');  // checksum, not computed
  t.push_back('\x16');

  auto entry = std::make_unique<MBChannelLogEntry>();
  entry->result = 3;
  entry->receivedSomething = 1;
  entry->longFrameType = 1;
  entry->C = 0x08;
  entry->A = 0xFD;
  entry->CI = 0x72;
  entry->command = "205|253||";
  entry->timeStamp = PackedTimeStamp(static_cast<uint32_t>(packed & 0xFFFFFFFFu));
  entry->received = std::move(t);

  auto& log = channel.log;
  size_t at = log.size();
  while (at > 0) {
    const MBChannelLogEntry& before = *log[at - 1];
    const bool newerLine = before.command.size() >= 4 &&
                           before.command.compare(0, 4, "205|") == 0 &&
                           before.timeStamp > entry->timeStamp;
    if (!newerLine) break;
    --at;
  }
  log.insert(log.begin() + static_cast<std::ptrdiff_t>(at), std::move(entry));
  TrimLog(channel);
  return 1;
}

}  // namespace mbus
