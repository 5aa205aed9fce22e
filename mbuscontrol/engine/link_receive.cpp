// Link-layer receiving: classification of what layer 1 received after a request.
//
// Every length read from a frame or an envelope is checked against the bytes received before a
// byte is read or moved; a frame that does not fit is refused with receive code 4.
#include "mbuscontrol/engine/link_receive.h"

#include <cstring>

#include "mbuscontrol/engine/link_seams.h"
#include "mbuscontrol/engine/mb_layer2.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/wireless_decrypt.h"

namespace mbus {

namespace {

// Internal result of one pass: the buffer now holds an unwrapped frame to classify again.
constexpr int kClassifyAgain = -1;

constexpr unsigned char kEsc = 0x1B;
constexpr unsigned char kStop = 0x16;
constexpr unsigned char kCr = 0x0D;

// Where one pass writes its results.
struct ReceiveResults {
  unsigned char* C;
  unsigned char* A;
  unsigned char* CI;
  unsigned char** data;
  int* len;
  int* receivedSomething;
};

// One pass over the reception: the bytes, their count and what the pass found.
struct Pass {
  MBLayer2& layer2;
  ReceiveResults& out;
  unsigned char* b;  // layer1.receiveBuffer
  int n;             // bytes received, 1..kMBL1BufferSize
  bool keepFcb;      // the whole reception was ESC bytes: the FCB step stays

  int Fail(uint16_t flag) {
    layer2.layer1.errorFlags |= flag;
    return kReceiveNothing;
  }

  // Moves count bytes from position `from` to the start of the buffer for the next pass.
  int Unwrap(int from, int count) {
    std::memmove(b, b + from, static_cast<size_t>(count));
    layer2.layer1.receivedCount = count;
    return kClassifyAgain;
  }

  // C, A and CI of a long frame from its L user-data bytes starting at `start`; a field beyond
  // them stays 0.
  void TakeFields(int start, int userBytes) {
    if (userBytes > 0) *out.C = b[start];
    if (userBytes > 1) *out.A = b[start + 1];
    if (userBytes > 2) *out.CI = b[start + 2];
  }

  // The sum modulo 256 of the bytes from..to (inclusive) equals the byte after `to`.
  bool ChecksumMatches(int from, int to) const {
    unsigned char sum = 0;
    for (int i = from; i <= to; ++i) sum = static_cast<unsigned char>(sum + b[i]);
    return sum == b[to + 1];
  }

  int ClassifyFrame();
  int ClassifyShortFrame();
  int ClassifyLongFrame();
  int ClassifyExtendedLongFrame();
  int ClassifyServiceReply();
  int ClassifyText();
  int UnwrapWithTrailer(int headerEnd);
  int UnwrapLengthEnvelope(int i);
};

int Pass::ClassifyFrame() {
  switch (b[0]) {
    case 0xE5:
      return n == 1 ? kReceiveAcknowledge : Fail(kMBL1ErrorLengthbyte);
    case 0x10:
      return ClassifyShortFrame();
    case 0x68:
      return ClassifyLongFrame();
    case 0xD8:
      return ClassifyExtendedLongFrame();
    case 0x01:
    case 0x02:
    case 0x04:
    case 0x06:
    case 0x13:
    case 0x18:
    case 0x43:
      if (layer2.layer1.ymodemMode) return layer2.YMODEMStoreAndTestBlock();
      return Fail(kMBL1ErrorStartsign);
    case 0x14:
    case 0x15:
      if (layer2.layer1.ymodemMode) return layer2.YMODEMStoreAndTestBlock();
      return UnwrapWithTrailer(b[0] == 0x14 ? 3 : 10);
    case 0x16:
      return UnwrapLengthEnvelope(0);
    case kEsc:
      return ClassifyServiceReply();
    case 0x20:
      layer2.PrepareHauszentraleSlaveList();
      return kReceiveAcknowledge;
    default:
      return Fail(kMBL1ErrorStartsign);
  }
}

// 10 C A CS 16.
int Pass::ClassifyShortFrame() {
  if (n != 5) return Fail(kMBL1ErrorLengthbyte);
  if (b[4] != kStop) return Fail(kMBL1ErrorStopsign);
  if (!ChecksumMatches(1, 2)) return Fail(kMBL1ErrorChecksum);
  *out.C = b[1];
  *out.A = b[2];
  return kReceiveShortFrame;
}

// 68 L L 68 C A CI data CS 16, with n = L + 6. The tests run in a fixed order and the first
// failing one names the fault; a reception too short to hold the header is a length fault.
int Pass::ClassifyLongFrame() {
  if (n < 4) return Fail(kMBL1ErrorLengthbyte);
  if (b[3] != 0x68) return Fail(kMBL1ErrorStartsign);
  if (b[1] != b[2]) return Fail(kMBL1ErrorLengthbyte);
  if (b[1] != n - 6) return Fail(kMBL1ErrorLengthbyte);
  if (b[n - 1] != kStop) return Fail(kMBL1ErrorStopsign);
  if (!ChecksumMatches(4, n - 3)) return Fail(kMBL1ErrorChecksum);
  TakeFields(4, b[1]);
  if (b[1] <= 3) return kReceiveControlFrame;
  layer2.DESCheckAndDecryptRadioTelegram();
  layer2.PRIOSCheckAndDecryptRadioTelegram();
  *out.len = layer2.layer1.receivedCount;
  return kReceiveLongFrame;
}

// D8 Llo Lhi Llo Lhi D8 C A CI data CS 16, with n = L + 8; never decrypted.
int Pass::ClassifyExtendedLongFrame() {
  if (n < 6) return Fail(kMBL1ErrorLengthbyte);
  if (b[5] != 0xD8) return Fail(kMBL1ErrorStartsign);
  if (b[1] != b[3] || b[2] != b[4]) return Fail(kMBL1ErrorLengthbyte);
  const int length = b[1] + 256 * b[2];
  if (length != n - 8) return Fail(kMBL1ErrorLengthbyte);
  if (b[n - 1] != kStop) return Fail(kMBL1ErrorStopsign);
  if (!ChecksumMatches(6, n - 3)) return Fail(kMBL1ErrorChecksum);
  TakeFields(6, length);
  return kReceiveLongFrame;
}

// Replies of a central unit's service protocol: a run of ESC bytes, then a command byte.
int Pass::ClassifyServiceReply() {
  int i = 1;
  while (i < n && b[i] == kEsc) ++i;
  if (i == n) {
    keepFcb = true;
    return Fail(kMBL1ErrorLengthbyte);
  }
  switch (b[i]) {
    case 0x01:
    case 0x02:
    case 0x03:
    case '1':
    case '3':
      return kReceiveAcknowledge;
    case 0x13:
      return kReceiveServiceStart;
    case 0x14:
      return UnwrapWithTrailer(i + 3);
    case 0x15:
      return UnwrapWithTrailer(i + 10);
    case 0x16:
      return UnwrapLengthEnvelope(i);
    case 0x20:
      layer2.PrepareHauszentraleSlaveList();
      return kReceiveAcknowledge;
    default:
      if (layer2.serviceReplyExpected) return kReceiveControlFrame;
      return Fail(kMBL1ErrorStartsign);
  }
}

// Envelope 14h/15h: a header ending at headerEnd, the frame, and a trailer of one byte (when the
// last byte is 0) or two. The frame and at least two bytes behind the header must be there.
int Pass::UnwrapWithTrailer(int headerEnd) {
  if (headerEnd + 2 > n) return kReceiveNothing;
  const int count = b[n - 1] == 0 ? n - headerEnd - 1 : n - headerEnd - 2;
  return Unwrap(headerEnd, count);
}

// Envelope 16h L at position i followed by L frame bytes; bytes behind them are dropped. An
// envelope that announces more bytes than were received is refused.
int Pass::UnwrapLengthEnvelope(int i) {
  if (n <= i + 1) return kReceiveNothing;
  const int frameStart = i + 2;
  const int end = b[i + 1] + frameStart;
  if (end <= frameStart) return kReceiveNothing;
  if (end > n) return Fail(kMBL1ErrorLengthbyte);
  return Unwrap(frameStart, end - frameStart);
}

// Text answers of a modem or a script, letters compared without regard to case.
int Pass::ClassifyText() {
  auto isWordWithCr = [this](const char* word) {
    const int length = static_cast<int>(std::strlen(word));
    if (n <= length || b[length] != kCr) return false;
    for (int k = 0; k < length; ++k) {
      unsigned char c = b[k];
      if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 'a' + 'A');
      if (c != static_cast<unsigned char>(word[k])) return false;
    }
    return true;
  };
  if (isWordWithCr("START")) {
    *out.len = 6;
    return kReceiveTextStart;
  }
  if (isWordWithCr("ENDE")) return kReceiveTextEnde;
  if (isWordWithCr("ABBRUCH")) return kReceiveTextAbbruch;
  if ((n == 48 && b[47] == kCr) || (n == 49 && b[48] == kCr)) return kReceiveTextLine;
  return kReceiveTextOther;
}

// One complete pass over the reception: returns a receive code, or kClassifyAgain when an
// envelope was unwrapped and the shortened buffer must be classified anew. The echo of the
// request is removed on the first pass only: it stands in front of what was received, never
// inside an envelope.
int ReceivePass(MBLayer2& layer2, ReceiveResults& out, bool unwrapped) {
  MBLayer1& layer1 = layer2.layer1;
  if (layer1.transmitActive || layer1.receiveActive) return kReceivePending;
  if (layer1.discardNextReception) {
    layer1.receivedCount = 0;
    layer1.lastReceivedCount = 0;
  }
  layer1.discardNextReception = 0;
  if (layer1.receivedCount == -1) {
    layer1.ReceiveBufferContent();
    return kReceivePending;
  }
  // A count below -1 cannot come from layer 1; it is treated as nothing received.
  if (layer1.receivedCount < 0) layer1.receivedCount = 0;
  const int stored =
      layer1.receivedCount < kMBL1BufferSize ? layer1.receivedCount : kMBL1BufferSize;
  if (MBusDebugFileName[0] != '\0') {
    LogReceivedTelegram(layer1.slotNumber, layer1.receiveBuffer, stored);
  }
  *out.C = 0;
  *out.A = 0;
  *out.CI = 0;
  *out.len = 0;
  if (layer1.receivedCount == 0) {
    layer2.FCBitHandling(0, 255);
    return kReceiveNothing;
  }
  *out.receivedSomething = 1;

  Pass pass{layer2, out, layer1.receiveBuffer, stored, false};
  int code;
  if (layer1.receivedCount > kMBL1BufferSize) {
    // More bytes claimed than the buffer holds: refuse, showing what is there.
    *out.data = layer1.receiveBuffer;
    *out.len = stored;
    code = pass.Fail(kMBL1ErrorLengthbyte);
  } else {
    if (layer1.echoOption && !unwrapped) layer2.RemoveEcho();
    pass.n = layer1.receivedCount;
    *out.data = layer1.receiveBuffer;
    *out.len = pass.n;
    if (pass.n == 0) {
      code = kReceiveNothing;  // the reception was all echo
    } else if (layer1.textMode) {
      code = pass.ClassifyText();
    } else {
      code = pass.ClassifyFrame();
    }
  }
  if (code == kClassifyAgain) return code;
  layer1.receivedCount = 0;
  if (code == kReceiveNothing && !pass.keepFcb) layer2.FCBitHandling(0, 255);
  return code;
}

}  // namespace

int MBLayer2::ReceiveTelegram(unsigned char* C, unsigned char* A, unsigned char* CI,
                              unsigned char** data, int* len, int* receivedSomething) {
  ReceiveResults out{C, A, CI, data, len, receivedSomething};
  int code = ReceivePass(*this, out, false);
  while (code == kClassifyAgain) code = ReceivePass(*this, out, true);
  if (code != kReceivePending) receivedLength = *len;
  return code;
}

void MBLayer2::RemoveEcho() {
  const int n = layer1.receivedCount;
  const int m = layer1.sendByteNum;
  if (n <= 0 || m <= 0 || m > n || n > kMBL1BufferSize) return;
  int echo = 0;
  if (layer1.echoOption == 1) {
    if (std::memcmp(layer1.receiveBuffer, layer1.sendBuffer, static_cast<size_t>(m)) == 0) {
      echo = m;
    }
  } else if (layer1.echoOption == 2) {
    // A tail of at least two bytes: a lone 16h could be the start of a 16h-L envelope.
    for (int k = m; k >= 2 && echo == 0; --k) {
      if (std::memcmp(layer1.receiveBuffer, layer1.sendBuffer + (m - k), static_cast<size_t>(k)) ==
          0) {
        echo = k;
      }
    }
  }
  if (echo == 0) return;
  std::memmove(layer1.receiveBuffer, layer1.receiveBuffer + echo, static_cast<size_t>(n - echo));
  layer1.receivedCount = n - echo;
}

void MBLayer2::DESCheckAndDecryptRadioTelegram() {
  mbus::DESCheckAndDecryptRadioTelegram(layer1.receiveBuffer, kMBL1BufferSize,
                                        layer1.receivedCount);
}

void MBLayer2::PRIOSCheckAndDecryptRadioTelegram() {
  mbus::PRIOSCheckAndDecryptRadioTelegram(layer1.receiveBuffer, kMBL1BufferSize,
                                          layer1.receivedCount);
}

}  // namespace mbus
