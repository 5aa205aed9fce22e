// Frame count bit state of one channel: which FCB each primary address gets next.
//
// The state belongs to the channel that owns the link layer, so that one channel's frames never
// toggle another's FCBs: a channel points its layers at its own state, and keeps it when it
// creates a layer anew for a reopened port. A layer outside a channel (a test peer) uses its own.
#ifndef MBUSCONTROL_ENGINE_FCB_STATE_H_
#define MBUSCONTROL_ENGINE_FCB_STATE_H_

#include <cstdint>

namespace mbus {

// FCB tables and the memory of the last FCBitHandling call, so that it can be undone.
struct MBFcbState {
  MBFcbState();  // every entry 1, no last call
  void Reset();  // back to the state after construction

  int32_t fcbSndUd[256];   // per address: FCB of the next SND_UD-class frame (non-zero = set)
  int32_t fcbReqUd[256];   // per address: FCB of the next REQ_UD-class frame
  uint8_t fcbLastKind;     // kind of the last call: 0..3, or 255 for none or undone
  uint8_t fcbLastAddress;  // address of the last call of kind 0..3
};

}  // namespace mbus

#endif  // MBUSCONTROL_ENGINE_FCB_STATE_H_
