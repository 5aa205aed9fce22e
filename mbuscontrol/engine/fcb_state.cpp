// FCB state of one channel.
#include "mbuscontrol/engine/fcb_state.h"

namespace mbus {

MBFcbState::MBFcbState() { Reset(); }

void MBFcbState::Reset() {
  for (int i = 0; i < 256; ++i) {
    fcbSndUd[i] = 1;
    fcbReqUd[i] = 1;
  }
  fcbLastKind = 255;
  fcbLastAddress = 0;
}

}  // namespace mbus
