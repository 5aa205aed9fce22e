// Layer 2: construction and the frame count bit handling.
#include "mbuscontrol/engine/mb_layer2.h"

#include "mbuscontrol/engine/fcb_state.h"
#include "mbuscontrol/engine/frame_build.h"
#include "mbuscontrol/engine/options.h"

namespace mbus {

namespace {

constexpr unsigned char kFcbSet = 0x30;    // FCB = 1, FCV = 1
constexpr unsigned char kFcbClear = 0x10;  // FCB = 0, FCV = 1

// The FCB bits of one frame in FCB mode `mode`, using and updating the address's table entry.
unsigned char FcbBitsForMode(int32_t mode, int32_t& entry) {
  switch (mode) {
    case 1:
    case 2: {
      const unsigned char bits = entry ? kFcbSet : kFcbClear;
      entry = entry ? 0 : 1;
      return bits;
    }
    case 3:
      return kFcbSet;
    case 4:
      return kFcbClear;
    default:
      return 0;
  }
}

// The entry value a SND_NKE leaves for FCB mode `mode`.
int32_t EntryAfterReset(int32_t mode) { return mode == 2 ? 0 : 1; }

}  // namespace

MBLayer2::MBLayer2() : lastCField(255), serviceReplyExpected(0), fcbState(&ownFcbState) {
  SeedFrameRandom();
}

MBLayer2::~MBLayer2() { EndYmodemFile(false); }

unsigned char MBLayer2::FCBitHandling(unsigned char A, unsigned char kind) {
  MBFcbState& fcb = *fcbState;
  const int32_t sndMode = MBusOption.OPTFCBSNDUDOption;
  const int32_t reqMode = MBusOption.OPTFCBREQUDOption;
  unsigned char bits = 0;
  switch (kind) {
    case 0:
      for (int a = (A == 255 ? 0 : A); a <= A; ++a) {
        fcb.fcbSndUd[a] = EntryAfterReset(sndMode);
        fcb.fcbReqUd[a] = EntryAfterReset(reqMode);
      }
      break;
    case 1:
      bits = FcbBitsForMode(sndMode, fcb.fcbSndUd[A]);
      break;
    case 2:
      bits = FcbBitsForMode(reqMode, fcb.fcbReqUd[A]);
      break;
    case 3:
      // Selection always uses entry 253, whatever the address.
      if (sndMode == 1 || sndMode == 2) {
        fcb.fcbSndUd[253] = sndMode == 1 ? 1 : 0;
        fcb.fcbReqUd[253] = EntryAfterReset(reqMode);
        bits = sndMode == 1 ? kFcbClear : kFcbSet;
      } else if (sndMode == 3) {
        bits = kFcbSet;
      } else if (sndMode == 4) {
        bits = kFcbClear;
      }
      break;
    case 255:
      if (fcb.fcbLastKind == 1) {
        int32_t& entry = fcb.fcbSndUd[fcb.fcbLastAddress];
        entry = entry ? 0 : 1;
      } else if (fcb.fcbLastKind == 2) {
        int32_t& entry = fcb.fcbReqUd[fcb.fcbLastAddress];
        entry = entry ? 0 : 1;
      }
      break;
    default:
      break;
  }
  if (kind <= 3) {
    fcb.fcbLastKind = kind;
    fcb.fcbLastAddress = A;
  } else {
    fcb.fcbLastKind = 255;
  }
  if (A == 255 && MBusOption.OPTFCBFCVoffat255) bits = 0;
  return bits;
}

}  // namespace mbus
