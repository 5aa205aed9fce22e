// Layer 2, sending side: frames into layer 1's send buffer, the FCB step of the C field and the
// start of the transmission.
#include <cstring>

#include "mbuscontrol/engine/deadline.h"
#include "mbuscontrol/engine/frame_build.h"
#include "mbuscontrol/engine/mb_layer2.h"

namespace mbus {

// Refuses negative sizes; in pass-through mode PassThroughFits decides, otherwise the whole frame
// must fit layer 1's send buffer of kMBL1BufferSize bytes.
bool MBLayer2::FrameFits(int n) const {
  if (n < 0) return false;
  return layer1.passThrough ? PassThroughFits(n) : n <= kMBL1BufferSize;
}

// Three C patterns get bits 4 and 5 from FCBitHandling, with a kind per pattern, and every other C
// is sent as given; the result is kept in lastCField. For example 0x5B passes the second test
// (0x5B & 0xCE = 0x4A), keeps 0x4B from C & 0xCF and becomes 0x7B or 0x5B.
unsigned char MBLayer2::ClassifyC(unsigned char C, unsigned char A, unsigned char kSndUd) {
  unsigned char result = C;
  if (C == 0x40) {
    result = static_cast<unsigned char>(FCBitHandling(A, 0) | 0x40);
  } else if ((C & 0xCE) == 0x4A) {
    result = static_cast<unsigned char>(FCBitHandling(A, 2) | (C & 0xCF));
  } else if ((C & 0xCF) == 0x43) {
    result = static_cast<unsigned char>(FCBitHandling(A, kSndUd) | 0x43);
  }
  lastCField = result;
  return result;
}

int MBLayer2::SendNothing() {
  // Address 0 with kind 255; the tests expect this to undo the REQ_UD toggle of the frame sent
  // before.
  FCBitHandling(0, 255);
  lastCField = 255;
  layer1.sendByteNum = 0;
  layer1.receivedCount = -1;
  layer1.transmitEndTime = MBClockNow();
  return 1;
}

int MBLayer2::SendHex(const unsigned char* data, int n) {
  if (!FrameFits(n)) return 0;
  FCBitHandling(0, 255);
  lastCField = 255;
  layer1.sendByteNum = n;
  if (n > 0) std::memmove(layer1.sendBuffer, data, static_cast<size_t>(n));
  return layer1.SendBufferContent();
}

int MBLayer2::SendE5() {
  const unsigned char e5 = 0xE5;
  return SendHex(&e5, 1);
}

int MBLayer2::SendShortFrame(unsigned char C, unsigned char A) {
  // This BuildFrame call has no destination and is used only for its length, so an oversized frame
  // is refused before ClassifyC changes any FCB state.
  if (!FrameFits(BuildFrame(FrameKind::kShort, C, A, 0, nullptr, 0, 1, nullptr))) return 0;
  const unsigned char c = ClassifyC(C, A, 1);
  const unsigned char r = DrawFrameRandom();
  layer1.sendByteNum = BuildFrame(FrameKind::kShort, c, A, 0, nullptr, 0, r, layer1.sendBuffer);
  return layer1.SendBufferContent();
}

int MBLayer2::SendControlFrame(unsigned char C, unsigned char A, unsigned char CI, int selectFlag) {
  return SendLongFrame(C, A, CI, nullptr, 0, selectFlag);
}

int MBLayer2::SendLongFrame(unsigned char C, unsigned char A, unsigned char CI,
                            const unsigned char* data, int n, int selectFlag) {
  if (n < 0 || n > kMaxLongFrameData) return 0;
  if (!FrameFits(BuildFrame(FrameKind::kLong, C, A, CI, data, n, 1, nullptr))) return 0;
  // A selection (CI 0x52 or 0x56, or a nonzero selectFlag) gives kind 3 to the FCB step instead of
  // 1.
  const bool selection = CI == 0x52 || CI == 0x56 || selectFlag != 0;
  const unsigned char c = ClassifyC(C, A, selection ? 3 : 1);
  const unsigned char r = DrawFrameRandom();
  layer1.sendByteNum = BuildFrame(FrameKind::kLong, c, A, CI, data, n, r, layer1.sendBuffer);
  return layer1.SendBufferContent();
}

}  // namespace mbus
