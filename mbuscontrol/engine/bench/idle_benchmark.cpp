// Creates every channel of the control, leaves them idle and prints the process CPU time over
// the wall time of the idle period. Idle listen and serial workers wait on condition variables,
// so the figure stays far below 0.01. Exits 1 when it does not.
//
//   mbus_idle_benchmark [seconds]   (default 10)
#include <time.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <vector>

#include "mbuscontrol/engine/channel_slots.h"
#include "mbuscontrol/engine/mb_channel.h"

namespace {

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  std::vector<std::unique_ptr<mbus::MBChannel>> channels;
  for (int i = 0; i < mbus::kMBusChannelCount; ++i) {
    channels.push_back(std::make_unique<mbus::MBChannel>(i));
  }
  const double cpuStart = ProcessCpuSeconds();
  const auto wallStart = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double cpu = ProcessCpuSeconds() - cpuStart;
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double ratio = cpu / wall;
  std::printf("%d channels idle for %.1f s: CPU %.4f s, CPU/wall %.5f (target below 0.01)\n",
              mbus::kMBusChannelCount, wall, cpu, ratio);
  channels.clear();
  return ratio < 0.01 ? 0 : 1;
}
