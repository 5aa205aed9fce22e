/*
 * Tests layer 2's sending side against a fake serial line: the exact bytes of short, long and
 * extended long frames, how the FCB step rewrites the C field under the FCB options, the size
 * checks that must refuse a frame before touching FCB state, the test options that damage frames,
 * and raw sends. Each test drives an MBLayer2 directly, reads the last write of the fake line once
 * layer 1 has finished transmitting, and inspects the FCB state through the layer's fcbState
 * pointer. MBusOption and MBusTestOption are global, so the fixture resets them around every test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "mbuscontrol/engine/link_receive.h"
#include "mbuscontrol/engine/mb_layer2.h"
#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/testing/fake_port.h"

namespace mbus {
namespace {

using testing::Bytes;
using testing::FakeLine;
using testing::FakePortInstaller;

// A link layer on an open fake port; Sent() waits for the transmission and gives its bytes.
class LinkSendTest : public ::testing::Test {
 protected:
  // The options are global and earlier tests change them, so they are reset before the layer is
  // made; CInit must return 1 or nothing can be sent.
  void SetUp() override {
    ResetMBusOptions();
    layer = std::make_unique<MBLayer2>();
    layer->layer1.MInit(330, 50, 1, 0, 0, 1);  // no echo wait, NoWait: quick exchanges
    ASSERT_EQ(layer->layer1.CInit(1, 2400, 8, 1, 1, 0, 0, 0, 0), 1);
  }
  // The layer goes first, while the fake port installed by the members still exists.
  void TearDown() override {
    layer.reset();
    ResetMBusOptions();
  }
  // Polls until layer 1 ends the transmission, then gives the newest write, or an empty list if
  // nothing was written.
  Bytes Sent() {
    while (layer->layer1.transmitActive) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return line->Writes().empty() ? Bytes{} : line->Writes().back();
  }
  // The C field of the next short frame sent with C to A.
  unsigned char ShortC(unsigned char C, unsigned char A) {
    EXPECT_EQ(layer->SendShortFrame(C, A), 1);
    // Index 1 of a short frame (10h, C, A, checksum, 16h) is the C field.
    return Sent().at(1);
  }
  MBFcbState& fcb() { return *layer->fcbState; }

  std::shared_ptr<FakeLine> line = std::make_shared<FakeLine>();
  FakePortInstaller installer{line};
  std::unique_ptr<MBLayer2> layer;
};

TEST_F(LinkSendTest, ShortFramesAndTheirFcb) {
  EXPECT_EQ(ShortC(0x7B, 254), 0x7B);
  // The checksum is the byte sum of C and A: 0x7B + 0xFE = 0x179, kept as 0x79.
  EXPECT_EQ(Sent(), (Bytes{0x10, 0x7B, 0xFE, 0x79, 0x16}));
  fcb().fcbSndUd[5] = 0;
  fcb().fcbReqUd[5] = 0;
  EXPECT_EQ(layer->SendShortFrame(0x40, 5), 1);
  // Both FCB entries of address 5 are set to 1 by this frame; checksum 0x40 + 0x05 = 0x45.
  EXPECT_EQ(Sent(), (Bytes{0x10, 0x40, 0x05, 0x45, 0x16}));
  EXPECT_EQ(fcb().fcbSndUd[5], 1);
  EXPECT_EQ(fcb().fcbReqUd[5], 1);
  // After the reset, REQ_UD2 toggles in mode 1.
  EXPECT_EQ(ShortC(0x5B, 5), 0x7B);
  EXPECT_EQ(ShortC(0x5B, 5), 0x5B);
  EXPECT_EQ(layer->lastCField, 0x5B);
  // SND_UD class in a short frame, and a C outside the classes is sent as given.
  EXPECT_EQ(ShortC(0x53, 5), 0x73);
  EXPECT_EQ(ShortC(0x08, 5), 0x08);
  EXPECT_EQ(fcb().fcbSndUd[5], 0);
}

TEST_F(LinkSendTest, FcbModesAndTheBroadcastAddress) {
  // In mode 2 the reset leaves fcbReqUd at 0 and the next request keeps C 0x5B; in mode 0 both FCB
  // and FCV are cleared, so 0x7B goes out as 0x4B.
  MBusOption.OPTFCBREQUDOption = 2;
  EXPECT_EQ(layer->SendShortFrame(0x40, 5), 1);
  Sent();
  EXPECT_EQ(fcb().fcbReqUd[5], 0);
  EXPECT_EQ(ShortC(0x5B, 5), 0x5B);
  MBusOption.OPTFCBREQUDOption = 0;
  EXPECT_EQ(ShortC(0x7B, 5), 0x4B);
  MBusOption.OPTFCBREQUDOption = 1;
  EXPECT_EQ(ShortC(0x7B, 255), 0x4B);  // FCB and FCV off at 255, the entry still toggles
  EXPECT_EQ(fcb().fcbReqUd[255], 0);
}

TEST_F(LinkSendTest, LongFramesAndTheExtendedLength) {
  std::vector<unsigned char> data(253, 0x01);
  // Eight data bytes give 17 bytes on the line: nine bytes of framing around C, A, CI and data.
  ASSERT_EQ(layer->SendLongFrame(0x53, 253, 0x52, data.data(), 8, 0), 1);
  Bytes sent = Sent();
  EXPECT_EQ(sent.size(), 17u);
  EXPECT_EQ(sent[4], 0x53);  // a selection in mode 1 merges FCV only (10h)
  EXPECT_EQ(fcb().fcbSndUd[253], 1);
  EXPECT_EQ(fcb().fcbLastKind, 3);

  // 252 data bytes make the length byte 252 + 3 = 255 (FFh), the largest that fits one byte; the
  // checksum covers bytes 4 to 258, C through the last data byte.
  ASSERT_EQ(layer->SendLongFrame(0x53, 1, 0x51, data.data(), 252, 0), 1);
  sent = Sent();
  ASSERT_EQ(sent.size(), 261u);
  EXPECT_EQ((Bytes{sent[0], sent[1], sent[2], sent[3]}), (Bytes{0x68, 0xFF, 0xFF, 0x68}));
  unsigned char cs = 0;
  for (size_t i = 4; i < 259; ++i) cs = static_cast<unsigned char>(cs + sent[i]);
  EXPECT_EQ(sent[259], cs);
  EXPECT_EQ(sent[260], 0x16);

  // 253 data bytes need the extended header: length 256 as a low-high byte pair (00, 01) written
  // twice between D8h bytes, 264 bytes in all.
  ASSERT_EQ(layer->SendLongFrame(0x53, 1, 0x51, data.data(), 253, 0), 1);
  sent = Sent();
  ASSERT_EQ(sent.size(), 264u);
  EXPECT_EQ((Bytes(sent.begin(), sent.begin() + 6)), (Bytes{0xD8, 0x00, 0x01, 0x00, 0x01, 0xD8}));

  // A control frame carries no data: length 3 (C, A, CI), nine bytes, CI at index 6.
  EXPECT_EQ(layer->SendControlFrame(0x53, 1, 0x50, 0), 1);
  sent = Sent();
  EXPECT_EQ(sent.size(), 9u);
  EXPECT_EQ((Bytes{sent[1], sent[2], sent[6], sent[8]}), (Bytes{0x03, 0x03, 0x50, 0x16}));
}

TEST_F(LinkSendTest, FramesThatDoNotFitAreRefusedBeforeTheFcbStep) {
  std::vector<unsigned char> data(0xFFF6, 0);
  struct Case {
    int n;
    int passThrough;
  };
  // Negative, too large for the frame limit or for the 6144-byte buffer (6134 + 11 = 6145), and
  // 247 bytes in pass-through; each must leave the FCB entries and lastCField as they were.
  const Case cases[] = {{0xFFF6, 0}, {-1, 0}, {7000, 0}, {6134, 0}, {247, 1}};
  for (const Case& c : cases) {
    layer->layer1.passThrough = c.passThrough;
    const MBFcbState before = fcb();
    const uint8_t lastC = layer->lastCField;
    EXPECT_EQ(layer->SendLongFrame(0x53, 5, 0x51, data.data(), c.n, 0), 0) << c.n;
    EXPECT_EQ(fcb().fcbSndUd[5], before.fcbSndUd[5]);
    EXPECT_EQ(fcb().fcbLastKind, before.fcbLastKind);
    EXPECT_EQ(layer->lastCField, lastC);
  }
  layer->layer1.passThrough = 0;
  EXPECT_EQ(layer->SendLongFrame(0x53, 5, 0x51, data.data(), 6133, 0), 1);  // exactly 6144
  EXPECT_EQ(Sent().size(), 6144u);
  layer->layer1.passThrough = 1;
  // 246 data bytes framed are 255 bytes; layer 1 puts 260 bytes on the line for them in
  // pass-through.
  EXPECT_EQ(layer->SendLongFrame(0x53, 5, 0x51, data.data(), 246, 0), 1);  // 255 bytes framed
  EXPECT_EQ(Sent().size(), 260u);
}

TEST_F(LinkSendTest, TestOptionsDamageOnlyWhileEnabled) {
  MBusTestOption.OPXTestOptionsEnable = 0;
  MBusTestOption.OPXREQUDStopByteTwice = 1;
  EXPECT_EQ(layer->SendShortFrame(0x08, 1), 1);
  EXPECT_EQ(Sent(), (Bytes{0x10, 0x08, 0x01, 0x09, 0x16}));
  // The doubled stop byte appears only once OPXTestOptionsEnable is set.
  MBusTestOption.OPXTestOptionsEnable = 1;
  EXPECT_EQ(layer->SendShortFrame(0x08, 1), 1);
  EXPECT_EQ(Sent(), (Bytes{0x10, 0x08, 0x01, 0x09, 0x16, 0x16}));
  // A wrong C and a wrong checksum are off by the same random byte; the checksum is that of the
  // correct C.
  MBusTestOption.OPXREQUDStopByteTwice = 0;
  MBusTestOption.OPXREQUDCFieldWrong = 1;
  MBusTestOption.OPXREQUDChecksumWrong = 1;
  MBusTestOption.OPXREQUDChecksumTwice = 1;
  EXPECT_EQ(layer->SendShortFrame(0x08, 1), 1);
  const Bytes sent = Sent();
  ASSERT_EQ(sent.size(), 6u);
  // The random byte is recovered from the damaged C; the checksum is off by the same amount from
  // the correct 0x09, and the doubled checksum repeats it.
  const unsigned char r = static_cast<unsigned char>(sent[1] - 0x08);
  EXPECT_NE(r, 0);
  EXPECT_EQ(sent[3], static_cast<unsigned char>(0x09 + r));
  EXPECT_EQ(sent[4], sent[3]);
  // Extended long frames: the length options cover both bytes of their pair.
  MBusTestOption.OPXSNDUDLengthByte2Twice = 1;
  std::vector<unsigned char> data(300, 0);
  EXPECT_EQ(layer->SendLongFrame(0x08, 1, 0x51, data.data(), 300, 0), 1);
  const Bytes ext = Sent();
  // The doubled length bytes grow the extended header from six bytes to eight; 300 + 3 = 303 =
  // 0x012F gives the pair 2F, 01.
  EXPECT_EQ((Bytes(ext.begin(), ext.begin() + 8)),
            (Bytes{0xD8, 0x2F, 0x01, 0x2F, 0x2F, 0x01, 0x01, 0xD8}));
}

TEST_F(LinkSendTest, RawSendsAndListening) {
  layer->SendShortFrame(0x7B, 5);
  Sent();
  EXPECT_EQ(layer->SendNothing(), 1);
  EXPECT_EQ(layer->lastCField, 255);
  EXPECT_EQ(fcb().fcbReqUd[5], 1);  // the REQ_UD toggle was undone
  EXPECT_EQ(layer->layer1.receivedCount, -1);
  // SendNothing wrote nothing; SendE5 adds exactly one write.
  const size_t writes = line->Writes().size();
  EXPECT_EQ(layer->SendE5(), 1);
  EXPECT_EQ(Sent(), Bytes{0xE5});
  EXPECT_EQ(line->Writes().size(), writes + 1);
  const unsigned char raw[] = {0x68, 0x01, 0x02};
  EXPECT_EQ(layer->SendHex(raw, 3), 1);
  EXPECT_EQ(Sent(), (Bytes{0x68, 0x01, 0x02}));
  EXPECT_EQ(layer->lastCField, 255);
}

// No slave answers on the fake line, so ReceiveTelegram ends with kReceiveNothing; the test
// expects the repeat to carry the same C, 0x7B, rather than a toggled one.
TEST_F(LinkSendTest, AnUnansweredRequestIsRepeatedWithTheSameFcb) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(ShortC(0x5B, 5), 0x7B) << attempt;
    unsigned char C, A, CI;
    unsigned char* data;
    int len, something = 0;
    int code = kReceivePending;
    while (code == kReceivePending) {
      code = layer->ReceiveTelegram(&C, &A, &CI, &data, &len, &something);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(code, kReceiveNothing);
  }
}

}  // namespace
}  // namespace mbus
