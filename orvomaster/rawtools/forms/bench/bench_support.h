#pragma once

// What the hand-run benchmarks of the raw-data forms share: the steady clock they time with,
// the first quarter hour of their rows and the reading of their one numeric option.
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace orvo::bench {

using Clock = std::chrono::steady_clock;

constexpr int32_t kStart = 1704067200;  // 01.01.2024 00:00

// Seconds since `since` on the steady clock.
inline double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// The number after `option` on the command line ("--days 31"), else `vorgabe`.
inline int ZahlOption(int argc, char** argv, const std::string& option, int vorgabe) {
  for (int i = 1; i + 1 < argc; i += 2) {
    if (argv[i] == option) vorgabe = std::atoi(argv[i + 1]);
  }
  return vorgabe;
}

}  // namespace orvo::bench
