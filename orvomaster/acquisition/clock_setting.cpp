/*
 * Sends a clock setting to the device family named in the collector's type text. A guard first
 * refuses on switch mornings. A Tolv type returns at once; the Kesk and central-station branches
 * can both run, and the later result wins.
 */
#include "orvomaster/acquisition/clock_setting.h"

#include <string>

#include "orvomaster/devices/device_clock.h"
#include "orvomaster/devices/quelm_clock.h"
#include "orvomaster/devices/state.h"
#include "orvomaster/foundation/summer_time.h"
#include "platform/vb/dates.h"
#include "platform/vb/strings.h"

namespace orvo {

platform::vb::Variant ADO_Tolv_UhrzeitSetzen(platform::net::Winsock& tcp,
                                             platform::serial::SerialPort& comm, TolvTyp& record) {
  namespace vb = platform::vb;
  // Only devices with UhrzeitMESZ -1 are guarded; the code returns -4 on October's last Sunday,
  // else -5.
  if (UhrzeitMESZ == -1 && UhrzeitSetzenGesperrt(true)) {
    return vb::Variant(vb::Date() == LetzterSonntagOktober(vb::Year(vb::Now())) ? -4 : -5);
  }
  const std::string type = vb::UCase(record.IERTyp);
  const auto holds = [&](const char* word) { return type.find(word) != std::string::npos; };
  vb::Variant result;
  if (holds("TOLV")) return vb::Variant(Tolv_UhrzeitSetzen(comm, tcp, record));
  if ((holds("KESK") || holds("BRASK")) && !holds("MB") && !holds("MOD")) {
    result = vb::Variant(Kesk_UhrzeitSetzen(tcp, comm, record));
  }
  if (holds("QUELM") || holds("MULTI") || holds("MOD") || holds("MB")) {
    result = vb::Variant(Quelm_Zeitsetzen(tcp, comm, record, true));
  }
  return result;
}

}  // namespace orvo
