#pragma once

#include "platform/vb/variant.h"

// One row of a meter's place assignments (tbZaehlerPlatzZuOrdnung) and which of several
// rows counts. A meter moved between places keeps its old rows; taking an old row would give
// the meter a removal date although it is still in use, and the readings after that date
// would be taken for a removed meter's.
namespace orvo {

struct PlaceAssignment {
  platform::vb::Variant EinbauDat;
  platform::vb::Variant AusbauDat;
  platform::vb::Variant EinbauZStand;
  platform::vb::Variant AusbauZStand;
};

// True when `candidate` counts before `best`: an open assignment (AusbauDat not a date)
// before a closed one; among equals the later EinbauDat (one that is no date counts as the
// earliest).
bool PlaceAssignmentCountsBefore(const PlaceAssignment& candidate, const PlaceAssignment& best);

}  // namespace orvo
