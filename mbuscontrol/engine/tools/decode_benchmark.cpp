// Benchmark: classifies and decodes all test frames in a loop and reports telegrams per
// second ("telegrams_per_second"). The frames folder is MBUS_TESTDATA_DIR/frames, or the first
// argument that is not a benchmark flag.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "mbuscontrol/engine/options.h"
#include "mbuscontrol/engine/tools/frame_decode.h"

namespace {

std::vector<std::vector<unsigned char>>& Frames() {
  static std::vector<std::vector<unsigned char>> frames;
  return frames;
}

// Files that fail ParseHexFrame are skipped without a message. Returns false when the folder is
// missing or no frame parsed.
bool LoadFrames(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) return false;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".hex") continue;
    std::ifstream file(entry.path(), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    if (auto frame = mbus::ParseHexFrame(text.str())) Frames().push_back(std::move(*frame));
  }
  return !Frames().empty();
}

void BM_DecodeTestFrames(benchmark::State& state) {
  // Options are reset once. One layer is reused for every frame, while each frame is decoded into
  // a fresh answer.
  mbus::ResetMBusOptions();
  auto layer = std::make_unique<mbus::MBLayer7>();
  int64_t telegrams = 0;
  for (auto _ : state) {
    for (const auto& frame : Frames()) {
      mbus::MBTelegram answer;
      mbus::ClassifyAndDecode(frame, layer.get(), &answer);
      // Keeps the decode from being optimised away.
      benchmark::DoNotOptimize(answer.recordCount);
      ++telegrams;
    }
  }
  // kIsRate divides the count by the elapsed time, giving telegrams per second.
  state.counters["telegrams_per_second"] =
      benchmark::Counter(static_cast<double>(telegrams), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DecodeTestFrames);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Initialize removes the flags it recognises from argv, so argv[1] is the first argument that is
  // not a benchmark flag.
  const std::filesystem::path folder = argc > 1
                                           ? std::filesystem::path(argv[1])
                                           : std::filesystem::path(MBUS_TESTDATA_DIR) / "frames";
  // Exits with 1 before any benchmark runs.
  if (!LoadFrames(folder)) {
    std::cerr << "mbus_decode_benchmark: no test frames in " << folder << "\n";
    return 1;
  }
  std::cout << Frames().size() << " test frames\n";
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
