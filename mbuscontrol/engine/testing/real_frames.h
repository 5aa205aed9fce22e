#ifndef MBUSCONTROL_ENGINE_TESTING_REAL_FRAMES_H_
#define MBUSCONTROL_ENGINE_TESTING_REAL_FRAMES_H_

// The frames of real meters in the test data (tests/data/mbus/frames/*.hex), for the engine
// tests. MBUS_TESTDATA_DIR names the folder (set by the build).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace mbus::testing {

// Every frame as its file name and its bytes, sorted by name. Throws when the folder is missing.
inline std::vector<std::pair<std::string, std::vector<unsigned char>>> RealFrames() {
  const std::filesystem::path dir = std::filesystem::path(MBUS_TESTDATA_DIR) / "frames";
  std::vector<std::pair<std::string, std::vector<unsigned char>>> frames;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".hex") continue;
    std::ifstream in(entry.path());
    std::istringstream text(
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    std::vector<unsigned char> bytes;
    std::string pair;
    while (text >> pair) bytes.push_back(static_cast<unsigned char>(std::stoi(pair, nullptr, 16)));
    frames.emplace_back(entry.path().filename().string(), std::move(bytes));
  }
  std::sort(frames.begin(), frames.end());
  return frames;
}

}  // namespace mbus::testing

#endif  // MBUSCONTROL_ENGINE_TESTING_REAL_FRAMES_H_
