#pragma once

#include "orvomaster/foundation/state.h"

namespace orvo {

// Holds the busy flag Beschaeftigt for the time of one tool run: set when made, cleared when
// the run ends, also by an exception.
class BeschaeftigtHalten {
 public:
  BeschaeftigtHalten() { Beschaeftigt = 1; }
  ~BeschaeftigtHalten() { Beschaeftigt = 0; }
  BeschaeftigtHalten(const BeschaeftigtHalten&) = delete;
  BeschaeftigtHalten& operator=(const BeschaeftigtHalten&) = delete;
};

}  // namespace orvo
