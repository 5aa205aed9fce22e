// Building and unpacking stored-telegram containers.
#include "mbuscontrol/engine/stored_container.h"

#include <algorithm>
#include <cstdio>

#include "mbuscontrol/engine/mb_channel.h"
#include "mbuscontrol/engine/wireless_decrypt.h"

namespace mbus {

namespace {

// Room the decryption may need: a PRIOS frame is rebuilt with up to 77 bytes.
constexpr int kDecryptRoom = 128;

// The sum over [from, to) wraps modulo 256.
unsigned char Sum(const unsigned char* from, const unsigned char* to) {
  unsigned char sum = 0;
  for (const unsigned char* p = from; p < to; ++p) sum = static_cast<unsigned char>(sum + *p);
  return sum;
}

// Reads three bytes with no bounds check; callers make sure they exist.
bool IsHyc(const unsigned char* p) { return p[0] == 'H' && p[1] == 'Y' && p[2] == 'C'; }

// True when the n bytes b are a container the unpacking takes.
bool IsContainer(const unsigned char* b, int n) {
  // n ≥ 36 keeps all the fixed reads in range. The front marker sits at 22 to 24 and the back one
  // at n−5 to n−3, because "HYC", the checksum and the stop byte end every container.
  return n >= 36 && b[0] == 0xD8 && b[6] == 0x08 && b[7] == 0xFD && b[8] >= 0x70 && b[8] <= 0x7F &&
         b[13] == 0x24 && b[14] == 0x23 && b[15] >= 0x90 && b[15] <= 0x9F && b[16] == 0x0E &&
         (b[21] & 0x0F) == 0x0F && IsHyc(b + 22) && IsHyc(b + n - 5);
}

// The wireless check-and-decrypt routines, DES and then PRIOS, applied to a frame at the start
// of `frame` (68h first), each with room to grow: the length goes in and the new length comes
// out in `length`.
void CheckAndDecryptFrame(std::vector<unsigned char>& frame, int32_t& length) {
  // Each routine gets a buffer of at least max(length, 128) bytes; `length` is updated in place,
  // so PRIOS works on what DES left.
  for (auto decrypt : {DESCheckAndDecryptRadioTelegram, PRIOSCheckAndDecryptRadioTelegram}) {
    const size_t room = static_cast<size_t>(std::max(length, kDecryptRoom));
    if (frame.size() < room) frame.resize(room);
    decrypt(frame.data(), static_cast<int>(frame.size()), length);
  }
}

}  // namespace

// 0x0300 gives 0x027F (block 0 steps back to block 7Fh of the page before); 0x0200 drops to page
// 1, which counts as ≤ 1 and wraps to 0x1F7F.
int32_t StoredBlockBefore(int32_t address) {
  int32_t high = (address >> 8) & 0xFF;
  int32_t low = address & 0xFF;
  if (low == 0) {
    low = 0x7F;
    --high;
  } else {
    --low;
  }
  if (high <= 1) high = 0x1F;
  return high << 8 | low;
}

std::vector<unsigned char> StoredContainer(const unsigned char* record, int length) {
  // The container size is 25 + length + 5 = length + 30, so L = length + 22 is the size minus 8. L
  // is written twice, low byte first.
  const int L = length + 22;
  std::vector<unsigned char> c = {0xD8,
                                  static_cast<unsigned char>(L & 0xFF),
                                  static_cast<unsigned char>(L >> 8),
                                  static_cast<unsigned char>(L & 0xFF),
                                  static_cast<unsigned char>(L >> 8),
                                  0xD8,
                                  0x08,
                                  0xFD,
                                  0x72,
                                  0x00,
                                  0x00,
                                  0x00,
                                  0x00,
                                  0x24,
                                  0x23,
                                  0x90,
                                  0x0E,
                                  0x00,
                                  0x00,
                                  0x00,
                                  0x00,
                                  0x0F,
                                  'H',
                                  'Y',
                                  'C'};
  c.insert(c.end(), record, record + length);
  c.insert(c.end(), {'H', 'Y', 'C'});
  // The checksum covers everything from index 6 up to and including the back marker, then the stop
  // byte closes the container.
  c.push_back(Sum(c.data() + 6, c.data() + c.size()));
  c.push_back(0x16);
  return c;
}

std::string StoredTimeStamp(uint32_t time) {
  // The year is split into a 4-bit high part at bits 28–31 (times 8) and 3 bits at 21–23. Years
  // above 99 become 0, years up to 97 count as 20xx and 98–99 as 19xx. The day's 5 bits are never
  // capped, and the seconds are always "00".
  int year = static_cast<int>((time >> 28 & 0x0F) * 8 + (time >> 21 & 0x07));
  if (year > 99) year = 0;
  const int century = year <= 97 ? 20 : 19;
  const int month = std::min<int>(static_cast<int>(time >> 24 & 0x0F), 12);
  const int day = static_cast<int>(time >> 16 & 0x1F);
  const int hour = std::min<int>(static_cast<int>(time >> 8 & 0x1F), 23);
  const int minute = std::min<int>(static_cast<int>(time & 0x3F), 59);
  char text[20];
  std::snprintf(text, sizeof text, "%02d%02d%02d%02d%02d%02d00", century, year, month, day, hour,
                minute);
  return text;
}

void UnpackStoredTelegram(MBChannelLogEntry& entry) {
  const int n = static_cast<int>(entry.received.size());
  const auto* b = reinterpret_cast<const unsigned char*>(entry.received.data());
  if (!IsContainer(b, n)) return;
  // Container layout: 25 header bytes, the telegram, 4 time bytes, 2 length bytes, "HYC",
  // checksum, stop byte, so the telegram has n − 36 bytes.
  int32_t f = n - 36;
  std::vector<unsigned char> frame(b + 25, b + 25 + f);
  const uint32_t time = static_cast<uint32_t>(b[n - 11]) | static_cast<uint32_t>(b[n - 10]) << 8 |
                        static_cast<uint32_t>(b[n - 9]) << 16 |
                        static_cast<uint32_t>(b[n - 8]) << 24;
  const int recordLength = b[n - 7] | b[n - 6] << 8;
  const unsigned char* p = frame.data();
  if (f >= 9 && p[0] == 0x68) {
    const int L = p[1];
    // A long frame is 6 bytes longer than its L field, and its record adds 6 more, so L must equal
    // recordLength − 12; the checksum covers p[4] up to the byte before it.
    if (p[3] != 0x68 || p[1] != p[2] || L != recordLength - 12 || p[f - 1] != 0x16 ||
        Sum(p + 4, p + f - 2) != p[f - 2]) {
      return;
    }
    // Result 3 when the frame carries more than C, A and CI, otherwise 2.
    entry.result = L > 3 ? 3 : 2;
    entry.C = p[4];
    entry.A = p[5];
    entry.CI = p[6];
    entry.receivedSomething = 1;
    entry.longFrameType = LongFrameTypeOfCI(p[6]);
    if (entry.longFrameType == 1) {
      // Decryption may change `f`, so the new length decides how much of `frame` is kept below.
      CheckAndDecryptFrame(frame, f);
    }
  } else if (f >= 11 && p[0] == 0xD8) {
    const int L = p[1] | p[2] << 8;
    if (p[5] != 0xD8 || p[1] != p[3] || p[2] != p[4] || L != recordLength - 8 || p[f - 1] != 0x16 ||
        Sum(p + 6, p + f - 2) != p[f - 2]) {
      return;
    }
    entry.result = 3;
    entry.C = p[6];
    entry.A = p[7];
    entry.CI = p[8];
    entry.receivedSomething = 1;
    entry.longFrameType = LongFrameTypeOfCI(p[8]);
  } else {
    return;
  }
  // The entry is changed only after every check has passed; each failed check returns earlier and
  // leaves the entry untouched.
  entry.timeStamp = StoredTimeStamp(time);
  entry.received.assign(reinterpret_cast<const char*>(frame.data()), static_cast<size_t>(f));
}

}  // namespace mbus
