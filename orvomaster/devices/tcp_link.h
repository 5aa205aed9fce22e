#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/winsock.h"
#include "platform/vb/variant.h"

// Connecting and closing the TCP link of a collector or station.
namespace orvo {

// Connects `socket` to `host` (leading blanks removed) at `port`, waiting `timeout_seconds`
// (0 becomes 2, written back) a try for `tries` tries. `state_text` is the record's
// TCPStatusText: "Warte" while the connect runs (a connect finding "Warte" ends with -1 at
// once), then "Connect", "TimeOut" or, after a fault, "Error". Results: 0 connected (also when
// it was), -2 every try timed out, the text "Error" after a fault such as a host name that
// does not resolve (LetzterFehler, a beep and the line "Fehler in TCPConnect : " in the log).
platform::vb::Variant TCPConnect(platform::net::Winsock& socket, int32_t port,
                                 std::string_view host, double& timeout_seconds,
                                 std::string& state_text, int32_t tries);

// Closes a connection that is not closed, setting TCPCloseStatus to "Close".
void TCPClose(platform::net::Winsock& socket);

}  // namespace orvo
