#pragma once

#include <cstdint>
#include <string_view>

namespace orvo {

// The link kind of a device request: 0 the serial line (direct, converter or modem, all
// through the serial-port control), 1 TCP. Callers that pass -1 have it chosen from the
// collector's connection type.
inline constexpr int16_t kLinkSerial = 0;
inline constexpr int16_t kLinkTcp = 1;
inline constexpr int16_t kLinkChoose = -1;

// The link kind a connection type (`VERBINDUNG`) reads over: TCP when its upper-cased text
// holds "TCP", the serial line otherwise.
int16_t LinkKindOf(std::string_view verbindung);

}  // namespace orvo
