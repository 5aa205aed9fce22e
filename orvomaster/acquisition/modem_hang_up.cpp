/*
 * Hangs up a collector's modem through ModemAuflegen, turning any std::exception into an Empty
 * result with its text in LetzterFehler instead of letting it escape.
 */
#include "orvomaster/acquisition/modem_hang_up.h"

#include <exception>

#include "orvomaster/devices/modem.h"
#include "orvomaster/foundation/state.h"

namespace orvo {

platform::vb::Variant ModemTrennen(platform::serial::SerialPort& port, StatusLabel& label,
                                   int32_t tries) {
  try {
    return platform::vb::Variant(ModemAuflegen(port, label, tries));
  } catch (const std::exception& error) {
    LetzterFehler = error.what();
    return platform::vb::Variant();
  }
}

}  // namespace orvo
