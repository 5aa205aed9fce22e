// Frame layouts after EN 13757-2 and the test options of the master's own frames.
#include "mbuscontrol/engine/frame_build.h"

#include <chrono>
#include <mutex>
#include <random>

#include "mbuscontrol/engine/options.h"

namespace mbus {

namespace {

// Writes (or only counts) the bytes of one frame, applying a byte's Wrong and Twice options.
struct FrameWriter {
  // With out null, Store only counts, so the same code path yields a frame's length without
  // writing it.
  unsigned char* out;
  unsigned char r;
  bool optionsOn;
  int count = 0;

  void Put(unsigned char value, int32_t wrong = 0, int32_t twice = 0) {
    // The cast makes this (value + r) mod 256; DrawFrameRandom never yields 0, so a Wrong byte
    // differs from the correct one.
    if (optionsOn && wrong) value = static_cast<unsigned char>(value + r);
    Store(value);
    // The repeated byte is the already altered value.
    if (optionsOn && twice) Store(value);
  }
  void Store(unsigned char value) {
    if (out) out[count] = value;
    ++count;
  }
};

// Guards the one generator that SeedFrameRandom and DrawFrameRandom share across threads.
std::mutex randomMutex;
std::minstd_rand& FrameRandom() {
  static std::minstd_rand generator;
  return generator;
}

}  // namespace

int BuildFrame(FrameKind kind, unsigned char C, unsigned char A, unsigned char CI,
               const unsigned char* data, int n, unsigned char r, unsigned char* out) {
  const MBusTestOptionStruct& o = MBusTestOption;
  FrameWriter w{out, r, o.OPXTestOptionsEnable != 0};
  if (kind == FrameKind::kShort) {
    w.Put(0x10, o.OPXREQUDStartByteWrong, o.OPXREQUDStartByteTwice);
    w.Put(C, o.OPXREQUDCFieldWrong, o.OPXREQUDCFieldTwice);
    w.Put(A);
    // Computed from the correct C and A, so Wrong options never enter it: C 5Bh with A FEh gives
    // 59h.
    const unsigned char cs = static_cast<unsigned char>(C + A);
    w.Put(cs, o.OPXREQUDChecksumWrong, o.OPXREQUDChecksumTwice);
    w.Put(0x16, o.OPXREQUDStopByteWrong, o.OPXREQUDStopByteTwice);
    return w.count;
  }
  // The length counts C, A and CI as well as the data, e.g. 5 data bytes give 8. From 253 data
  // bytes on it exceeds 255, so each length field is sent as two bytes, low byte first.
  const int length = n + 3;
  const bool extended = n > 252;
  const unsigned char start = extended ? 0xD8 : 0x68;
  w.Put(start, o.OPXSNDUDStartByte1Wrong, o.OPXSNDUDStartByte1Twice);
  for (int pair = 0; pair < 2; ++pair) {
    const int32_t wrong = pair == 0 ? o.OPXSNDUDLengthByte1Wrong : o.OPXSNDUDLengthByte2Wrong;
    const int32_t twice = pair == 0 ? o.OPXSNDUDLengthByte1Twice : o.OPXSNDUDLengthByte2Twice;
    w.Put(static_cast<unsigned char>(length & 0xFF), wrong, twice);
    if (extended) w.Put(static_cast<unsigned char>(length >> 8), wrong, twice);
  }
  w.Put(start, o.OPXSNDUDStartByte2Wrong, o.OPXSNDUDStartByte2Twice);
  w.Put(C, o.OPXSNDUDCFieldWrong, o.OPXSNDUDCFieldTwice);
  w.Put(A);
  w.Put(CI, o.OPXSNDUDCIFieldWrong, o.OPXSNDUDCIFieldTwice);
  unsigned char cs = static_cast<unsigned char>(C + A + CI);
  for (int i = 0; i < n; ++i) {
    w.Put(data[i]);
    cs = static_cast<unsigned char>(cs + data[i]);
  }
  w.Put(cs, o.OPXSNDUDChecksumWrong, o.OPXSNDUDChecksumTwice);
  w.Put(0x16, o.OPXSNDUDStopByteWrong, o.OPXSNDUDStopByteTwice);
  return w.count;
}

void SeedFrameRandom() {
  std::lock_guard<std::mutex> lock(randomMutex);
  // The time count is masked to its low 31 bits before it becomes the seed.
  FrameRandom().seed(static_cast<unsigned>(
      std::chrono::system_clock::now().time_since_epoch().count() & 0x7FFFFFFF));
}

unsigned char DrawFrameRandom() {
  std::lock_guard<std::mutex> lock(randomMutex);
  const unsigned char r = static_cast<unsigned char>(FrameRandom()() & 0xFF);
  // Mapping 0 to 1 keeps every Wrong option effective.
  return r == 0 ? 1 : r;
}

}  // namespace mbus
