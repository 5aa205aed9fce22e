/*
 * Unit tests of MBLayer2::FCBitHandling. Each test sets the process-wide MBusOption FCB modes,
 * calls the method and reads the FCB tables back through the layer's fcbState. Every test starts
 * from reset options and a reset state, and restores the options afterwards so later tests see the
 * defaults. The cases cover each mode's bit sequence, separate tables per address and kind,
 * resetting one or all addresses, the broadcast switch, selection through entry 253, the
 * single-step undo, and state shared between layers.
 */
#include "mbuscontrol/engine/mb_layer2.h"

#include <gtest/gtest.h>

#include <vector>

#include "mbuscontrol/engine/fcb_state.h"
#include "mbuscontrol/engine/options.h"

namespace mbus {
namespace {

class FcbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMBusOptions();
    (*layer.fcbState).Reset();
  }
  void TearDown() override { ResetMBusOptions(); }

  // The FCB bits of `count` calls of `kind` to address a.
  std::vector<int> Sequence(unsigned char a, unsigned char kind, int count) {
    std::vector<int> bits;
    for (int i = 0; i < count; ++i) bits.push_back(layer.FCBitHandling(a, kind));
    return bits;
  }

  MBLayer2 layer;
  // Bound once, after `layer` is built (declaration order), so it stays on the layer's own state
  // even when a test later repoints layer.fcbState.
  MBFcbState& fcb = (*layer.fcbState);
};

TEST_F(FcbTest, ModesGiveTheirBits) {
  struct ModeCase {
    int mode;
    std::vector<int> bits;  // three calls after a SND_NKE
    int32_t entryAfterReset;
  };
  // Mode 2 as an example: the reset leaves the entry at 0, so the calls give 10h, 30h, 10h. Modes
  // 0 and 9 reach the default branch and give no bits.
  const std::vector<ModeCase> cases = {
      {0, {0, 0, 0}, 1},          {1, {0x30, 0x10, 0x30}, 1}, {2, {0x10, 0x30, 0x10}, 0},
      {3, {0x30, 0x30, 0x30}, 1}, {4, {0x10, 0x10, 0x10}, 1}, {9, {0, 0, 0}, 1},
  };
  for (const ModeCase& c : cases) {
    SCOPED_TRACE(c.mode);
    MBusOption.OPTFCBREQUDOption = c.mode;
    MBusOption.OPTFCBSNDUDOption = c.mode;
    EXPECT_EQ(layer.FCBitHandling(5, 0), 0);
    EXPECT_EQ(fcb.fcbReqUd[5], c.entryAfterReset);
    EXPECT_EQ(fcb.fcbSndUd[5], c.entryAfterReset);
    EXPECT_EQ(Sequence(5, 2, 3), c.bits);
    // A second reset restores the entry, so the SND_UD run starts from the same point as the
    // REQ_UD run.
    EXPECT_EQ(layer.FCBitHandling(5, 0), 0);
    EXPECT_EQ(Sequence(5, 1, 3), c.bits);
  }
}

TEST_F(FcbTest, SndUdAndReqUdTablesArePerAddressAndSeparate) {
  // From the fixture's reset state, the first call of either kind gives 30h. Address 6 and the
  // SND_UD table leave address 5's REQ_UD entry alone, so its second call gives 10h.
  EXPECT_EQ(layer.FCBitHandling(5, 2), 0x30);
  EXPECT_EQ(layer.FCBitHandling(6, 2), 0x30);
  EXPECT_EQ(layer.FCBitHandling(5, 1), 0x30);
  EXPECT_EQ(layer.FCBitHandling(5, 2), 0x10);
  EXPECT_EQ(fcb.fcbLastKind, 2);
  EXPECT_EQ(fcb.fcbLastAddress, 5);
}

TEST_F(FcbTest, ResetOfOneAddressOrAll) {
  MBusOption.OPTFCBREQUDOption = 2;
  layer.FCBitHandling(5, 0);
  EXPECT_EQ(fcb.fcbReqUd[5], 0);
  EXPECT_EQ(fcb.fcbSndUd[5], 1);
  EXPECT_EQ(fcb.fcbReqUd[6], 1);
  // Address 255 resets every entry from 0 to 255, and each table takes its own mode's reset value.
  layer.FCBitHandling(255, 0);
  for (int a = 0; a < 256; ++a) {
    EXPECT_EQ(fcb.fcbReqUd[a], 0) << a;
    EXPECT_EQ(fcb.fcbSndUd[a], 1) << a;
  }
}

TEST_F(FcbTest, BroadcastAddressGetsNoBitsWhenSwitchedOff) {
  // The reset options turn the broadcast switch on. It zeroes the result only after the toggle, so
  // the next call, with the switch off, sees entry 0 and gives 10h.
  EXPECT_EQ(layer.FCBitHandling(255, 2), 0);
  EXPECT_EQ(fcb.fcbReqUd[255], 0);  // the entry still toggles
  MBusOption.OPTFCBFCVoffat255 = 0;
  EXPECT_EQ(layer.FCBitHandling(255, 2), 0x10);
}

TEST_F(FcbTest, SelectionUsesEntry253) {
  struct SelectCase {
    int sndMode, reqMode;
    int bits;
    int32_t snd253, req253;
  };
  const std::vector<SelectCase> cases = {
      {1, 1, 0x10, 1, 1}, {1, 2, 0x10, 1, 0}, {2, 1, 0x30, 0, 1},
      {3, 2, 0x30, 7, 7}, {4, 1, 0x10, 7, 7}, {0, 1, 0, 7, 7},
  };
  for (const SelectCase& c : cases) {
    SCOPED_TRACE(c.sndMode * 10 + c.reqMode);
    // The code never writes 7, so a 7 that survives shows which modes leave entry 253 alone.
    fcb.fcbSndUd[253] = 7;
    fcb.fcbReqUd[253] = 7;
    MBusOption.OPTFCBSNDUDOption = c.sndMode;
    MBusOption.OPTFCBREQUDOption = c.reqMode;
    EXPECT_EQ(layer.FCBitHandling(20, 3), c.bits);
    EXPECT_EQ(fcb.fcbSndUd[253], c.snd253);
    EXPECT_EQ(fcb.fcbReqUd[253], c.req253);
    EXPECT_EQ(fcb.fcbSndUd[20], 1);
    EXPECT_EQ(fcb.fcbLastKind, 3);
    EXPECT_EQ(fcb.fcbLastAddress, 20);
  }
}

TEST_F(FcbTest, UndoRestoresTheLastToggleOnce) {
  EXPECT_EQ(layer.FCBitHandling(5, 1), 0x30);
  // The undo's address is not read. It toggles the last kind-1 entry back to 1 and clears the last
  // kind, so it returns no bits and cannot be repeated.
  EXPECT_EQ(layer.FCBitHandling(0, 255), 0);
  EXPECT_EQ(fcb.fcbSndUd[5], 1);
  EXPECT_EQ(fcb.fcbLastKind, 255);
  layer.FCBitHandling(0, 255);  // a second undo changes nothing
  EXPECT_EQ(fcb.fcbSndUd[5], 1);
  EXPECT_EQ(layer.FCBitHandling(5, 1), 0x30);

  // After a reset or a selection there is nothing to undo.
  layer.FCBitHandling(5, 0);
  layer.FCBitHandling(0, 255);
  EXPECT_EQ(fcb.fcbSndUd[5], 1);
  // Any other kind forgets the last call.
  layer.FCBitHandling(5, 2);
  // Kind 7 reaches the default branch: it gives no bits and sets the last kind to 255, so the undo
  // that follows leaves the REQ_UD entry at 0.
  EXPECT_EQ(layer.FCBitHandling(5, 7), 0);
  EXPECT_EQ(fcb.fcbLastKind, 255);
  layer.FCBitHandling(0, 255);
  EXPECT_EQ(fcb.fcbReqUd[5], 0);
}

TEST_F(FcbTest, StateBelongsToItsOwnerNotToAProcessWideChannel) {
  // Two layers on their own toggle independently.
  MBLayer2 other;
  EXPECT_EQ(layer.FCBitHandling(5, 2), 0x30);
  EXPECT_EQ(other.FCBitHandling(5, 2), 0x30);
  EXPECT_EQ(layer.FCBitHandling(5, 2), 0x10);
  EXPECT_EQ(other.FCBitHandling(5, 2), 0x10);
  // A layer made anew for a reopened port continues with the state its owner keeps.
  MBFcbState channelState;
  // A repointed fcbState uses a state object owned elsewhere. A second layer pointed at the same
  // object continues its toggle.
  layer.fcbState = &channelState;
  EXPECT_EQ(layer.FCBitHandling(5, 2), 0x30);
  MBLayer2 reopened;
  reopened.fcbState = &channelState;
  EXPECT_EQ(reopened.FCBitHandling(5, 2), 0x10);
}

}  // namespace
}  // namespace mbus
