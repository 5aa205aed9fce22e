/*
 * Drives MBLayer2::ReceiveTelegram with receptions written straight into layer 1's receive buffer,
 * with no port open. Each check covers the receive code, the accumulated error flags, C, A and CI,
 * and the bytes handed back. Place mimics a finished reception by setting receivedCount and
 * lastReceivedCount and clearing errorFlags. Classify then makes exactly one ReceiveTelegram call,
 * and any envelope unwrapping happens inside that call. Optional stale bytes under a shorter
 * reception show that no length is ever taken from beyond the count.
 */
#include "mbuscontrol/engine/link_receive.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mbuscontrol/engine/fcb_state.h"
#include "mbuscontrol/engine/mb_layer2.h"
#include "mbuscontrol/engine/mb_telegram.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/real_frames.h"

namespace mbus {
namespace {

using Bytes = std::vector<unsigned char>;
using testing::RealFrames;

// Parses blank-separated hex pairs; "10 5B" gives the bytes 10h and 5Bh.
Bytes Hex(const std::string& text) {
  Bytes bytes;
  std::istringstream in(text);
  std::string pair;
  while (in >> pair) bytes.push_back(static_cast<unsigned char>(std::stoi(pair, nullptr, 16)));
  return bytes;
}

// Returns the sum modulo 256 from index `from` to the end. Started at C, this is the M-Bus frame
// checksum.
unsigned char Sum(const Bytes& bytes, size_t from) {
  unsigned char sum = 0;
  for (size_t i = from; i < bytes.size(); ++i) sum = static_cast<unsigned char>(sum + bytes[i]);
  return sum;
}

// A long frame 68 L L 68 C A CI data CS 16 with a correct checksum.
Bytes LongFrame(unsigned char c, unsigned char a, unsigned char ci, const Bytes& data) {
  // L counts C, A and CI plus the data. For example, 9 data bytes give L = 0Ch and an 18-byte
  // frame (L + 6).
  const auto l = static_cast<unsigned char>(data.size() + 3);
  Bytes frame = {0x68, l, l, 0x68, c, a, ci};
  frame.insert(frame.end(), data.begin(), data.end());
  // The checksum runs from C (index 4) over the data and is placed before the stop byte, matching
  // ChecksumMatches(4, n - 3).
  frame.push_back(Sum(frame, 4));
  frame.push_back(0x16);
  return frame;
}

// An extended long frame D8 Llo Lhi Llo Lhi D8 C A CI data CS 16 with a correct checksum.
Bytes ExtendedFrame(unsigned char c, unsigned char a, unsigned char ci, const Bytes& data) {
  // The two-byte L is written low byte first and repeated. For example, 253 data bytes give L =
  // 256, written as 00h 01h, and a frame of 264 bytes (L + 8).
  const size_t l = data.size() + 3;
  const auto lo = static_cast<unsigned char>(l & 0xFF);
  const auto hi = static_cast<unsigned char>(l >> 8);
  Bytes frame = {0xD8, lo, hi, lo, hi, 0xD8, c, a, ci};
  frame.insert(frame.end(), data.begin(), data.end());
  // The checksum starts at C, which is index 6, behind the doubled length pair.
  frame.push_back(Sum(frame, 6));
  frame.push_back(0x16);
  return frame;
}

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// What one ReceiveTelegram call reported.
struct Reception {
  // The sentinels -99 and EEh show any output that the call never wrote.
  int code = -99;
  unsigned char C = 0xEE, A = 0xEE, CI = 0xEE;
  Bytes frame;  // the len bytes at data
  int receivedSomething = 0;
  uint16_t flags = 0;
};

class LinkReceiveTest : public ::testing::Test {
 protected:
  // Resets options and keys, which are global (MBusDESKey is set by a test below), and the FCB
  // table, so that no state carries from one test into the next.
  void SetUp() override {
    ResetMBusOptions();
    ResetMBusKeys();
    (*layer->fcbState).Reset();
  }

  // Puts `bytes` into the receive buffer as a finished reception, over `stale` bytes that an
  // earlier reception left there, and classifies it.
  void Place(const Bytes& bytes, const Bytes& stale = {}) {
    MBLayer1& l1 = layer->layer1;
    // The stale bytes go in first and the reception over them. Bytes beyond bytes.size() keep
    // their stale content, which the classifier must not read.
    std::copy(stale.begin(), stale.end(), l1.receiveBuffer);
    std::copy(bytes.begin(), bytes.end(), l1.receiveBuffer);
    l1.receivedCount = static_cast<int32_t>(bytes.size());
    l1.lastReceivedCount = l1.receivedCount;
    // Pass::Fail ORs its flag into errorFlags, so every reception must start from 0.
    l1.errorFlags = 0;
  }

  Reception Classify() {
    Reception r;
    unsigned char* data = nullptr;
    int len = -1;
    r.code = layer->ReceiveTelegram(&r.C, &r.A, &r.CI, &data, &len, &r.receivedSomething);
    // The bytes are copied at once because data points into the receive buffer, which the next
    // Place overwrites.
    if (data != nullptr && len > 0) r.frame.assign(data, data + len);
    r.flags = layer->layer1.errorFlags;
    return r;
  }

  Reception Receive(const Bytes& bytes, const Bytes& stale = {}) {
    Place(bytes, stale);
    return Classify();
  }

  void SetRequest(const Bytes& request) {
    // The request serves only echo removal, which compares it against the front of the reception.
    std::copy(request.begin(), request.end(), layer->layer1.sendBuffer);
    layer->layer1.sendByteNum = static_cast<int32_t>(request.size());
  }

  std::unique_ptr<MBLayer2> layer = std::make_unique<MBLayer2>();
};

// One reception and what its classification must give.
struct Case {
  const char* name;
  Bytes bytes;
  int code;
  uint16_t flags;
  unsigned char C, A, CI;
};

TEST_F(LinkReceiveTest, ClassifiesFramesByFirstByteAndChecks) {
  const Bytes data9 = Hex("78 56 34 12 01 02 03 04 05");
  const Bytes goodLong = LongFrame(0x08, 0x05, 0x72, data9);
  Bytes badSum = goodLong;
  // Flips one bit of the checksum byte, the second-to-last byte.
  badSum[badSum.size() - 2] ^= 0x01;
  Bytes badStop = goodLong;
  badStop.back() = 0x17;
  Bytes lengthsDiffer = goodLong;
  // The second L byte becomes 0Dh while the first stays 0Ch.
  lengthsDiffer[2] = 0x0D;
  // 68 0B 0B 68 announces 17 bytes; only 16 arrive.
  const Bytes long16 = Hex("68 0B 0B 68 08 05 72 01 02 03 04 05 06 07 08 16");
  Bytes long16Start = long16;
  // This frame has both faults. The start-byte test runs before the length tests, so Startsign is
  // reported.
  long16Start[3] = 0x69;
  const Bytes ext256 = ExtendedFrame(0x08, 0x05, 0x72, Bytes(253, 0xA5));
  Bytes extBadStart = ext256;
  extBadStart[5] = 0xD9;
  Bytes extPairsDiffer = ext256;
  // The high byte of the second length pair becomes 02h against 01h. In extShort the stop byte is
  // dropped, so L = 256 no longer equals n - 8 = 255.
  extPairsDiffer[4] = 0x02;
  Bytes extBadSum = ext256;
  extBadSum[ext256.size() - 2] ^= 0x80;
  Bytes extShort = ext256;
  extShort.pop_back();

  const uint16_t kNone = 0;
  // Refused frames expect C, A and CI to be 0, because each pass clears them before classifying.
  // Example: for the short frame 10 5B FE 59 16, 5Bh + FEh = 159h, so the checksum byte is 59h and
  // 5Ah is refused. In "long L 0" the checksum range is empty, so the sum is 0, and TakeFields
  // leaves every field at 0. "ESC only" sets Lengthbyte. In "ymodem byte off", 06h is a start
  // fault because YMODEM mode is off.
  const std::vector<Case> cases = {
      {"E5", Hex("E5"), kReceiveAcknowledge, kNone, 0, 0, 0},
      {"E5 twice", Hex("E5 E5"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"short", Hex("10 5B FE 59 16"), kReceiveShortFrame, kNone, 0x5B, 0xFE, 0},
      {"short checksum", Hex("10 5B FE 5A 16"), kReceiveNothing, kMBL1ErrorChecksum, 0, 0, 0},
      {"short stop", Hex("10 5B FE 59 17"), kReceiveNothing, kMBL1ErrorStopsign, 0, 0, 0},
      {"short of 6", Hex("10 5B FE 59 16 16"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"control", Hex("68 03 03 68 53 FE 50 A1 16"), kReceiveControlFrame, kNone, 0x53, 0xFE, 0x50},
      {"long", goodLong, kReceiveLongFrame, kNone, 0x08, 0x05, 0x72},
      {"long checksum", badSum, kReceiveNothing, kMBL1ErrorChecksum, 0, 0, 0},
      {"long stop", badStop, kReceiveNothing, kMBL1ErrorStopsign, 0, 0, 0},
      {"long L pair", lengthsDiffer, kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"long 16 bytes", long16, kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"long 16 bytes b3 69", long16Start, kReceiveNothing, kMBL1ErrorStartsign, 0, 0, 0},
      {"long L 0", Hex("68 00 00 68 00 16"), kReceiveControlFrame, kNone, 0, 0, 0},
      {"long L 1", Hex("68 01 01 68 53 53 16"), kReceiveControlFrame, kNone, 0x53, 0, 0},
      {"extended 264", ext256, kReceiveLongFrame, kNone, 0x08, 0x05, 0x72},
      {"extended start", extBadStart, kReceiveNothing, kMBL1ErrorStartsign, 0, 0, 0},
      {"extended pairs", extPairsDiffer, kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"extended checksum", extBadSum, kReceiveNothing, kMBL1ErrorChecksum, 0, 0, 0},
      {"extended short", extShort, kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"unknown start", Hex("7F 01 02"), kReceiveNothing, kMBL1ErrorStartsign, 0, 0, 0},
      {"ymodem byte off", Hex("06"), kReceiveNothing, kMBL1ErrorStartsign, 0, 0, 0},
      {"slave list", Hex("20 30 31 32"), kReceiveAcknowledge, kNone, 0, 0, 0},
      {"ESC ack", Hex("1B 1B 01"), kReceiveAcknowledge, kNone, 0, 0, 0},
      {"ESC ack 3", Hex("1B 33"), kReceiveAcknowledge, kNone, 0, 0, 0},
      {"ESC 13", Hex("1B 1B 1B 13"), kReceiveServiceStart, kNone, 0, 0, 0},
      {"ESC only", Hex("1B 1B 1B"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"ESC unknown", Hex("1B 7F"), kReceiveNothing, kMBL1ErrorStartsign, 0, 0, 0},
      {"ESC slave list", Hex("1B 1B 20 30"), kReceiveAcknowledge, kNone, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reception r = Receive(c.bytes);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.C, c.C);
    EXPECT_EQ(r.A, c.A);
    EXPECT_EQ(r.CI, c.CI);
    // Every non-empty reception reports receivedSomething, whether it was refused or accepted.
    EXPECT_EQ(r.receivedSomething, 1);
    // The bytes stay in the buffer and are handed back even when the frame is refused.
    EXPECT_EQ(r.frame, c.bytes);
    // receivedCount is zeroed after classification, so a reception is taken only once.
    // lastReceivedCount keeps its size.
    EXPECT_EQ(layer->layer1.receivedCount, 0);
    EXPECT_EQ(layer->layer1.lastReceivedCount, static_cast<int32_t>(c.bytes.size()));
  }
}

TEST_F(LinkReceiveTest, UnwrapsEnvelopesAndClassifiesTheInnerFrame) {
  const Bytes control = Hex("68 03 03 68 53 FE 50 A1 16");
  // Trailer arithmetic: in "14, one-byte trailer", n = 9 and the last byte is 0, so the frame is 9
  // - 3 - 1 = 5 bytes. In "14, empty frame" the count is 5 - 3 - 2 = 0, and the next pass finds
  // nothing, with no flag. "16 0" and "16 alone" also end without a flag. "16 L nested" unwraps
  // twice, first 7 bytes and then 5.
  const std::vector<Case> cases = {
      {"16 L", Hex("16 05 10 5B FE 59 16"), kReceiveShortFrame, 0, 0x5B, 0xFE, 0},
      {"16 L, bytes behind dropped", Hex("16 01 E5 AA BB"), kReceiveAcknowledge, 0, 0, 0, 0},
      {"16 L nested", Hex("16 07 16 05 10 5B FE 59 16"), kReceiveShortFrame, 0, 0x5B, 0xFE, 0},
      {"16 0", Hex("16 00 E5"), kReceiveNothing, 0, 0, 0, 0},
      {"16 alone", Hex("16"), kReceiveNothing, 0, 0, 0, 0},
      {"14, one-byte trailer", Hex("14 AA BB 10 5B FE 59 16 00"), kReceiveShortFrame, 0, 0x5B, 0xFE,
       0},
      {"14, two-byte trailer", Hex("14 AA BB 10 5B FE 59 16 C1 C2"), kReceiveShortFrame, 0, 0x5B,
       0xFE, 0},
      {"15", Concat(Hex("15 01 02 03 04 05 06 07 08 09"), Concat(control, Hex("00"))),
       kReceiveControlFrame, 0, 0x53, 0xFE, 0x50},
      {"14, header only", Hex("14 AA BB"), kReceiveNothing, 0, 0, 0, 0},
      {"14, empty frame", Hex("14 AA BB C1 C2"), kReceiveNothing, 0, 0, 0, 0},
      {"ESC 16 L", Concat(Hex("1B 1B 16 09"), control), kReceiveControlFrame, 0, 0x53, 0xFE, 0x50},
      {"ESC 14", Hex("1B 14 AA BB E5 00"), kReceiveAcknowledge, 0, 0, 0, 0},
      {"ESC 15", Hex("1B 1B 15 01 02 03 04 05 06 07 08 09 E5 C1 C2"), kReceiveAcknowledge, 0, 0, 0,
       0},
      {"ESC 16 0", Hex("1B 16 00 E5"), kReceiveNothing, 0, 0, 0, 0},
      {"ESC 16 without L", Hex("1B 1B 16"), kReceiveNothing, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reception r = Receive(c.bytes);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.C, c.C);
    EXPECT_EQ(r.A, c.A);
    EXPECT_EQ(r.CI, c.CI);
    EXPECT_EQ(layer->layer1.receivedCount, 0);
  }
  // The unwrapped frame is handed back from the start of the buffer.
  EXPECT_EQ(Receive(Concat(Hex("1B 1B 16 09"), control)).frame, control);
}

// Lengths taken from an envelope or a frame never reach past the bytes received: stale bytes of
// an earlier reception behind them must not complete a frame.
TEST_F(LinkReceiveTest, NeverReadsPastTheReception) {
  // Holds complete frames and CRs. If "16 05 10 5B" were read past n, the stale FE 59 16 behind it
  // would complete the envelope into a short frame.
  const Bytes staleShort = Hex("16 05 10 5B FE 59 16 68 03 03 68 53 FE 50 A1 16 0D 0D");
  // "ESC 15 short" is 12 bytes with its header ending at 11, so 13 > 12 refuses it without a flag.
  // "D8 L 0" shows that an extended frame with L = 0 still gives code 3, unlike a 68h frame with L
  // <= 3.
  const std::vector<Case> cases = {
      {"16 L beyond", Hex("16 05 10 5B"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"ESC 16 L beyond", Hex("1B 16 05 10"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"14 without trailer room", Hex("14 AA BB 10"), kReceiveNothing, 0, 0, 0, 0},
      {"ESC 15 short", Hex("1B 15 01 02 03 04 05 06 07 08 09 0A"), kReceiveNothing, 0, 0, 0, 0},
      {"68 alone", Hex("68"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"68 03 03", Hex("68 03 03"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"D8 header cut", Hex("D8 00 01 00 01"), kReceiveNothing, kMBL1ErrorLengthbyte, 0, 0, 0},
      {"D8 L 0", Hex("D8 00 00 00 00 D8 00 16"), kReceiveLongFrame, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Reception r = Receive(c.bytes, staleShort);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.flags, c.flags);
    EXPECT_EQ(r.C, c.C);
    EXPECT_EQ(r.A, c.A);
    EXPECT_EQ(r.CI, c.CI);
  }
}

// Real meter answers classify as long frames and reach the application layer unchanged.
TEST_F(LinkReceiveTest, HandsRealLongFramesToTheApplicationLayer) {
  const auto frames = RealFrames();
  ASSERT_FALSE(frames.empty());
  for (const auto& [name, frame] : frames) {
    SCOPED_TRACE(name);
    unsigned char c = 0, a = 0, ci = 0;
    unsigned char* data = nullptr;
    int len = 0;
    int receivedSomething = 0;
    Place(frame);
    const int code = layer->ReceiveTelegram(&c, &a, &ci, &data, &len, &receivedSomething);
    ASSERT_EQ(code, kReceiveLongFrame);
    EXPECT_EQ(layer->layer1.errorFlags, 0);
    EXPECT_EQ(c, frame[4]);
    EXPECT_EQ(a, frame[5]);
    EXPECT_EQ(ci, frame[6]);
    // The frame is handed back whole, from start byte to stop byte. With the keys reset by SetUp,
    // the decrypt steps leave these frames as received.
    ASSERT_EQ(Bytes(data, data + len), frame);
    MBTelegram answer;
    answer.InterpretAnswer(code, c, a, ci, data, len);
    EXPECT_EQ(answer.status, ci == 0x72 ? 1 : 0);
    EXPECT_EQ(answer.telegramLength, len);
  }
}

// Every cut-off real frame is refused, also inside an envelope that announces the whole frame
// while the rest of it lies in the buffer from an earlier reception.
TEST_F(LinkReceiveTest, RefusesCutOffFrames) {
  for (const auto& [name, frame] : RealFrames()) {
    SCOPED_TRACE(name);
    // The 16h L envelope announces the whole frame. L is a single byte, so frames longer than 255
    // bytes skip this half.
    const Bytes envelope = {0x16, static_cast<unsigned char>(frame.size())};
    for (size_t cut = 1; cut < frame.size(); ++cut) {
      const Bytes part(frame.begin(), frame.begin() + static_cast<std::ptrdiff_t>(cut));
      // Every cut of 1 to size - 1 bytes is placed over the full frame, so the missing tail still
      // lies in the buffer. For a 68h frame, a cut of 1 to 3 bytes fails the n < 4 test, and a
      // longer cut fails L = n - 6.
      Reception r = Receive(part, frame);
      EXPECT_EQ(r.code, kReceiveNothing) << cut;
      EXPECT_EQ(r.flags, kMBL1ErrorLengthbyte) << cut;
      if (frame.size() > 255) continue;
      // The envelope announces size bytes, but only cut bytes follow it. end > n gives Lengthbyte
      // rather than a frame completed from the stale tail.
      r = Receive(Concat(envelope, part), Concat(envelope, frame));
      EXPECT_EQ(r.code, kReceiveNothing) << cut;
      EXPECT_EQ(r.flags, kMBL1ErrorLengthbyte) << cut;
    }
  }
}

TEST_F(LinkReceiveTest, RefusesACountBeyondTheBuffer) {
  Place(Hex("E5"));
  // A count one past the buffer is refused with Lengthbyte. Data and len still show the
  // kMBL1BufferSize bytes that were stored.
  layer->layer1.receivedCount = kMBL1BufferSize + 1;
  const Reception r = Classify();
  EXPECT_EQ(r.code, kReceiveNothing);
  EXPECT_EQ(r.flags, kMBL1ErrorLengthbyte);
  EXPECT_EQ(r.frame.size(), static_cast<size_t>(kMBL1BufferSize));
  EXPECT_EQ(layer->layer1.receivedCount, 0);
}

TEST_F(LinkReceiveTest, FullBufferEnvelopeStaysInside) {
  // Only the code is checked: however the 16h bytes nest as envelopes, the passes end in code 4
  // without reading past the buffer.
  Bytes full(kMBL1BufferSize, 0x16);
  full[1] = 0xFF;  // 16 FF: 255 frame bytes, all there
  EXPECT_EQ(Receive(full).code, kReceiveNothing);
  Bytes esc(kMBL1BufferSize, 0x1B);
  // The 16h stands at the last index, so n <= i + 1 and no L is read.
  esc.back() = 0x16;  // ESC run up to the last byte, then 16 without its L
  EXPECT_EQ(Receive(esc).code, kReceiveNothing);
}

TEST_F(LinkReceiveTest, ServiceReplyExpectedTurnsUnknownEscRepliesIntoCode2) {
  // When a service reply is expected, an unknown byte after the ESC run is taken as code 2, and no
  // flag is set.
  layer->serviceReplyExpected = 1;
  const Reception r = Receive(Hex("1B 7F"));
  EXPECT_EQ(r.code, kReceiveControlFrame);
  EXPECT_EQ(r.flags, 0);
}

TEST_F(LinkReceiveTest, YmodemModeHandsBlocksToTheBlockStore) {
  layer->layer1.ymodemMode = 1;
  // The block store judges them: an ACK, a NAK (not a 15h envelope), a stray byte.
  EXPECT_EQ(Receive(Hex("06")).code, 16);
  // Codes 16 and 17 come from YMODEMStoreAndTestBlock, not from the receive-code list. In YMODEM
  // mode, 15h reaches the block store before the envelope branch.
  EXPECT_EQ(Receive(Hex("15")).code, 17);
  EXPECT_EQ(Receive(Hex("06 06")).code, kReceiveYmodemBad);
  // Other start bytes are classified as without YMODEM.
  EXPECT_EQ(Receive(Hex("10 5B FE 59 16")).code, kReceiveShortFrame);
}

TEST_F(LinkReceiveTest, ClassifiesTextAnswers) {
  layer->layer1.textMode = 1;
  Bytes line48(48, 'x');
  line48[47] = 0x0D;
  Bytes line49(49, 'x');
  line49[48] = 0x0D;
  Bytes line47(47, 'x');
  line47[46] = 0x0D;
  // Words are matched after upper-casing, and bytes after the CR are allowed. Because of that,
  // "start" and "Abbruch" followed by CR LF match. A 47-byte line ending in CR is only other text.
  const std::vector<Case> cases = {
      {"start", Hex("73 74 61 72 74 0D 41 42"), kReceiveTextStart, 0, 0, 0, 0},
      {"ENDE", Hex("45 4E 44 45 0D"), kReceiveTextEnde, 0, 0, 0, 0},
      {"Abbruch", Hex("41 62 62 72 75 63 68 0D 0A"), kReceiveTextAbbruch, 0, 0, 0, 0},
      {"line 48", line48, kReceiveTextLine, 0, 0, 0, 0},
      {"line 49", line49, kReceiveTextLine, 0, 0, 0, 0},
      {"line 47", line47, kReceiveTextOther, 0, 0, 0, 0},
      {"START without CR", Hex("53 54 41 52 54"), kReceiveTextOther, 0, 0, 0, 0},
      {"a frame", Hex("E5"), kReceiveTextOther, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A CR left behind in the buffer must not complete a word.
    const Reception r = Receive(c.bytes, Hex("53 54 41 52 54 0D 0D 0D 0D 0D"));
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.flags, 0);
  }
  // The four letters STAR, received over an earlier reception, leave T and CR in the buffer at
  // index 4 and 5. Since n <= length, they are never read.
  EXPECT_EQ(Receive(Hex("53 54 41 52")).code, kReceiveTextOther);
  // A START answer reports len 6, the word plus its CR, rather than the 8 bytes received.
  EXPECT_EQ(Receive(Hex("73 74 61 72 74 0D 41 42")).frame.size(), 6u);
}

TEST_F(LinkReceiveTest, RemovesTheEchoOfTheRequest) {
  const Bytes request = Hex("10 5B FE 59 16");
  const Bytes control = Hex("68 03 03 68 08 FE 72 78 16");
  struct EchoCase {
    const char* name;
    int option;
    Bytes bytes;
    int code;
    uint16_t flags;
  };
  // Request 10 5B FE 59 16. Option 1 removes only the whole request at the front. Option 2 removes
  // the longest tail of at least 2 bytes that matches the front; "59 16" is such a tail. An echo
  // longer than the reception is left in place. In the envelope cases, the inner 6 bytes are kept
  // whole, so the short frame check fails on n = 6. Options 0 and 3 remove nothing, and 10 5B FE
  // 59 16 E5 fails as a 6-byte short frame.
  const std::vector<EchoCase> cases = {
      {"1: whole request", 1, Concat(request, Hex("E5")), kReceiveAcknowledge, 0},
      {"1: no echo", 1, Hex("E5"), kReceiveAcknowledge, 0},
      {"1: tail only is kept", 1, Concat(Hex("59 16"), control), kReceiveNothing,
       kMBL1ErrorStartsign},
      {"1: only the echo", 1, request, kReceiveNothing, 0},
      {"1: echo longer than reception", 1, Hex("10 5B"), kReceiveNothing, kMBL1ErrorLengthbyte},
      {"2: tail 59 16", 2, Concat(Hex("59 16"), control), kReceiveControlFrame, 0},
      {"2: whole request", 2, Concat(request, Hex("E5")), kReceiveAcknowledge, 0},
      // A lone 16h is no echo: it opens the 16h-L envelope.
      {"2: one byte is no echo", 2, Hex("16 05 10 5A FE 58 16"), kReceiveShortFrame, 0},
      // The echo stands in front of the reception: an unwrapped frame is never cut.
      {"2: envelope holding the request's bytes", 2, Hex("16 06 10 5B FE 59 16 E5"),
       kReceiveNothing, kMBL1ErrorLengthbyte},
      {"1: envelope holding the request's bytes", 1, Hex("16 06 10 5B FE 59 16 E5"),
       kReceiveNothing, kMBL1ErrorLengthbyte},
      {"2: echo longer than reception", 2, Hex("59 16 E5"), kReceiveNothing, kMBL1ErrorStartsign},
      {"0: echo kept", 0, Concat(request, Hex("E5")), kReceiveNothing, kMBL1ErrorLengthbyte},
      {"3: no removal", 3, Concat(request, Hex("E5")), kReceiveNothing, kMBL1ErrorLengthbyte},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetRequest(request);
    layer->layer1.echoOption = c.option;
    const Reception r = Receive(c.bytes);
    EXPECT_EQ(r.code, c.code);
    EXPECT_EQ(r.flags, c.flags);
  }
}

// A slave behind an envelope that answers with the same short frame as the request: the frame
// inside the envelope is the answer, also when the reception is classified a second time.
TEST_F(LinkReceiveTest, FrameInsideAnEnvelopeIsNoEcho) {
  const Bytes request = Hex("10 5B FE 59 16");
  for (int option : {1, 2}) {
    SCOPED_TRACE(option);
    layer->layer1.echoOption = option;
    // The same request and reception are used twice in a row, so what the first call leaves behind
    // must not change the second.
    for (int attempt = 0; attempt < 2; ++attempt) {
      SetRequest(request);
      const Reception r = Receive(Hex("16 05 10 5B FE 59 16"));
      EXPECT_EQ(r.code, kReceiveShortFrame);
      EXPECT_EQ(r.C, 0x5B);
      EXPECT_EQ(r.A, 0xFE);
      EXPECT_EQ(r.flags, 0);
    }
  }
  // The echo in front of an envelope is still removed.
  layer->layer1.echoOption = 2;
  SetRequest(request);
  // Option 2 matches the full 5-byte request at k = 5 and removes it. The envelope behind it is
  // then unwrapped without a second echo check.
  EXPECT_EQ(Receive(Concat(request, Hex("16 05 10 5B FE 59 16"))).code, kReceiveShortFrame);
}

TEST_F(LinkReceiveTest, RemoveEchoShortensTheReception) {
  SetRequest(Hex("10 5B FE 59 16"));
  layer->layer1.echoOption = 2;
  // k = 5 and k = 4 do not match. The 3-byte tail FE 59 16 does, so three bytes go and E5 E5 E5
  // remain. RemoveEcho only moves the bytes and shortens the count; it does not classify.
  Place(Hex("FE 59 16 E5 E5 E5"));
  layer->RemoveEcho();
  EXPECT_EQ(layer->layer1.receivedCount, 3);
  EXPECT_EQ(layer->layer1.receiveBuffer[0], 0xE5);
}

TEST_F(LinkReceiveTest, ExchangeLifecycle) {
  MBLayer1& l1 = layer->layer1;
  Reception r;
  // Busy layer 1: nothing to classify, nothing touched.
  l1.transmitActive = 1;
  r = Classify();
  EXPECT_EQ(r.code, kReceivePending);
  EXPECT_EQ(r.C, 0xEE);
  EXPECT_EQ(r.receivedSomething, 0);
  l1.transmitActive = 0;
  // Right after a send the first call starts the reception.
  l1.receivedCount = -1;
  // A count of -1 makes the pass call ReceiveBufferContent and return 255. With no port open, the
  // count is left at 0.
  EXPECT_EQ(Classify().code, kReceivePending);
  EXPECT_EQ(l1.receivedCount, 0);
  // Without a port nothing arrives.
  r = Classify();
  // A count of 0 clears C, A, CI and len but leaves receivedSomething at 0, and the pass calls
  // FCBitHandling(0, 255).
  EXPECT_EQ(r.code, kReceiveNothing);
  EXPECT_EQ(r.C, 0);
  EXPECT_EQ(r.receivedSomething, 0);
  // A reception is classified once; later calls find nothing.
  EXPECT_EQ(Receive(Hex("E5")).code, kReceiveAcknowledge);
  // The first Receive zeroed receivedCount, so the same E5 is not classified again.
  EXPECT_EQ(Classify().code, kReceiveNothing);
}

TEST_F(LinkReceiveTest, DiscardedReceptionCountsAsNothing) {
  // An FCB step for address 5 is taken before the reception, so that its undoing shows in
  // fcbReqUd[5].
  layer->FCBitHandling(5, 2);
  Place(Hex("E5"));
  // The discard flag zeroes both counts before classifying, so the placed E5 counts as nothing
  // received. The flag is cleared for the next call.
  layer->layer1.discardNextReception = 1;
  const Reception r = Classify();
  EXPECT_EQ(r.code, kReceiveNothing);
  EXPECT_EQ(r.receivedSomething, 0);
  EXPECT_EQ(layer->layer1.discardNextReception, 0);
  EXPECT_EQ(layer->layer1.lastReceivedCount, 0);
  EXPECT_EQ((*layer->fcbState).fcbReqUd[5], 1);  // FCB step undone
}

TEST_F(LinkReceiveTest, FaultsUndoTheFcbStepExceptForAnAllEscReception) {
  struct FcbCase {
    const char* name;
    Bytes bytes;
    int32_t entryAfter;  // REQ_UD entry of address 5 after the reception
  };
  // An entry of 1 means the step was undone, as after a discarded reception. Any code-4 result
  // calls FCBitHandling(0, 255): a frame error, nothing received, or a refused envelope. The
  // exception is an all-ESC reception, which sets keepFcb.
  const std::vector<FcbCase> cases = {
      {"answer", Hex("E5"), 0},        {"frame error", Hex("10 5B FE 5A 16"), 1},
      {"nothing", Bytes{}, 1},         {"refused envelope", Hex("16 05 10"), 1},
      {"all ESC", Hex("1B 1B 1B"), 0},
  };
  for (const FcbCase& c : cases) {
    SCOPED_TRACE(c.name);
    (*layer->fcbState).Reset();
    // After a reset, FCBitHandling(5, 2) returns 30h. The later repeat checks this same value.
    EXPECT_EQ(layer->FCBitHandling(5, 2), 0x30);
    Receive(c.bytes);
    EXPECT_EQ((*layer->fcbState).fcbReqUd[5], c.entryAfter);
  }
  // The repeat of an unanswered REQ_UD2 uses the same FCB.
  (*layer->fcbState).Reset();
  EXPECT_EQ(layer->FCBitHandling(5, 2), 0x30);
  Receive(Bytes{});
  EXPECT_EQ(layer->FCBitHandling(5, 2), 0x30);
}

TEST_F(LinkReceiveTest, DecryptsWirelessTelegramsInLongFrames) {
  // A 54-byte frame (L 30h) of a radio converter: version 07 selects the keyless descrambler.
  Bytes data(45, 0x00);
  data[6] = 0x07;   // version (b13)
  data[12] = 0x0F;  // manufacturer-specific marker (b19)
  for (int i = 13; i < 45; ++i) data[i] = static_cast<unsigned char>(i);
  const Bytes frame = LongFrame(0x08, 0x05, 0x72, data);
  // 45 data bytes plus 9 header and trailer bytes give 54, with L = 48 = 30h.
  ASSERT_EQ(frame.size(), 54u);

  // Without a DES key the frame is delivered as received.
  Reception r = Receive(frame);
  EXPECT_EQ(r.code, kReceiveLongFrame);
  EXPECT_EQ(r.frame, frame);

  // With a key set, the frame is rewritten in place one byte shorter: 53 bytes, with L now 2Fh and
  // the stop byte at index 52.
  MBusDESKey = {1, 2, 3, 4, 5, 6, 7, 8};
  r = Receive(frame);
  EXPECT_EQ(r.code, kReceiveLongFrame);
  ASSERT_EQ(r.frame.size(), 53u);
  EXPECT_EQ(r.frame[1], 0x2F);
  EXPECT_EQ(r.frame[19], 0x02);
  EXPECT_EQ(r.frame[20], 0x6C);
  // The checksum at index 51 equals the sum of bytes 4 to 50, so the rewritten frame is still a
  // valid long frame.
  EXPECT_EQ(r.frame[51], Sum(Bytes(r.frame.begin(), r.frame.begin() + 51), 4));
  EXPECT_EQ(r.frame[52], 0x16);
}

}  // namespace
}  // namespace mbus
