/*
 * Reads the version number from a firmware text, picks the time base from the Mandant or the
 * version range, and decides per device time whether the base is added, judged against the present
 * wall-clock time.
 */
#include "orvomaster/devices/tolv_time_base.h"

#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {

double Tolv_FirmwareVersion(std::string_view firmware) {
  if (firmware.empty()) return -1;
  // Mid is 1-based: "V1.70" yields "1.70", which the number rule reads as 1.7 or 170.
  return ZahlAusText(platform::vb::Mid(firmware, 2, 4), "");
}

int32_t Tolv_ZeitBasis(double version) {
  if (MandantNr == "1100") return 883612800;
  // Both ranges are tested because the same version reads as 1.7 or as 170 depending on the number
  // rule.
  if ((version > 1.64 && version < 1.73) || (version > 164 && version < 173)) return 252460800;
  return 0;
}

int32_t Tolv_ZeitBasisAnwenden(int32_t device_seconds, int32_t time_base) {
  if (device_seconds <= 0 || time_base <= 0) return 0;
  // Summed in 64 bits so that a large device time plus the base cannot overflow; the 10 seconds
  // allow for small clock drift.
  const int64_t shifted = int64_t{device_seconds} + time_base - 10;
  return shifted <= DateToTm(platform::vb::Now()) ? time_base : 0;
}

}  // namespace orvo
