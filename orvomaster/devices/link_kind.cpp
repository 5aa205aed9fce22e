/*
 * Picks TCP when the connection type holds "TCP" in any case, e.g. "tcp/ip", else serial.
 */
#include "orvomaster/devices/link_kind.h"

#include "platform/vb/strings.h"

namespace orvo {

int16_t LinkKindOf(std::string_view verbindung) {
  return platform::vb::InStr(platform::vb::UCase(verbindung), "TCP") > 0 ? kLinkTcp : kLinkSerial;
}

}  // namespace orvo
