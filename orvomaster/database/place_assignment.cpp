/*
 * Ranks two place-assignment rows: an open row first, then the later EinbauDat, with an undated
 * EinbauDat ranked below any dated one.
 */
#include "orvomaster/database/place_assignment.h"

#include "platform/vb/convert.h"

namespace orvo {

namespace vb = platform::vb;

namespace {

bool IsOpen(const PlaceAssignment& row) { return !vb::IsDate(row.AusbauDat); }

}  // namespace

bool PlaceAssignmentCountsBefore(const PlaceAssignment& candidate, const PlaceAssignment& best) {
  if (IsOpen(candidate) != IsOpen(best)) return IsOpen(candidate);
  const bool candidate_dated = vb::IsDate(candidate.EinbauDat);
  const bool best_dated = vb::IsDate(best.EinbauDat);
  // When neither row is dated this returns false, so the best row found so far stays.
  if (!candidate_dated) return false;
  if (!best_dated) return true;
  return vb::CDate(candidate.EinbauDat) > vb::CDate(best.EinbauDat);
}

}  // namespace orvo
