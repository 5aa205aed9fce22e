#pragma once

#include <functional>
#include <string>

// For benchmarks: the floor a Tolv read over TCP cannot go below. A bare client on a plain
// loopback socket sends each request and waits only the link's own pauses (15 ms after the
// send, then passes of 3 ms) until the answer's end mark "x", with none of the program's work
// around it.
namespace orvo::testing {

// Sends request(0) to request(count - 1) to the peer on 127.0.0.1:`port`, one after the other,
// each answered before the next; false when the connection fails or an answer takes over 2 s.
bool BareTolvReads(int port, int count, const std::function<std::string(int)>& request);

}  // namespace orvo::testing
