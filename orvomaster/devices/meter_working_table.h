#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// How the device layer reaches the working table of the virtual-meter computation, which
// lives above it: a meter's measuring period and the trend value the online pass hands it.
// The program connects it at start; unconnected, no meter has an entry.
namespace orvo {

struct MeterWorkingTable {
  // The measuring period in seconds of the meter's entry; empty when it has none.
  std::function<std::optional<int32_t>(int32_t lznr)> period;
  // Stores the trend value in the meter's entry; false when it has none.
  std::function<bool(int32_t lznr, double trend)> set_trend;
};

// The connection in use (empty functions: unconnected).
MeterWorkingTable& ZaehlerWerteZugang();

}  // namespace orvo
