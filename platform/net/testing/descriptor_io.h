#pragma once

#include <string>

namespace platform::net::testing {

// Writes all of `bytes` to a socket or terminal, waiting while its queue is full; false when
// the far end is gone (a closed socket raises no SIGPIPE).
bool WriteAll(int fd, const std::string& bytes);

// Reads from a socket or terminal until `count` bytes came, the far end closed or
// `milliseconds` passed.
std::string ReadUpTo(int fd, size_t count, int milliseconds);

}  // namespace platform::net::testing
