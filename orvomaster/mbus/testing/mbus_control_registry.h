#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/automation/testing/scoped_registry.h"

extern char** environ;

// For tests of the station M-Bus road: a registry file of the test's own in which the built
// four-channel control is registered (by the control's own mbus-regsvr), or left empty to
// make the control not creatable; and the shared M-Bus frames as the hexadecimal text a
// station hands over. The test target defines MBUSKUVX4_PATH, MBUS_REGSVR_PATH and
// MBUS_TESTDATA_DIR.
namespace orvo::testing {

class MBusControlRegistry {
 public:
  explicit MBusControlRegistry(bool registered = true) {
    if (registered) {
      EXPECT_EQ(RegSvr(MBUSKUVX4_PATH), 0);
    }
  }
  const std::string& file() const { return registry_.file(); }

 private:
  static int RegSvr(std::string library) {
    std::string program = MBUS_REGSVR_PATH;
    std::vector<char*> argv{program.data(), library.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  platform::automation::testing::ScopedRegistry registry_;
};

// A file of the shared M-Bus test data as bytes.
inline std::string MBusTestFile(const std::string& relative) {
  std::ifstream in(std::string(MBUS_TESTDATA_DIR) + "/" + relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Frame `name` (without ".hex") as one hexadecimal text without blanks.
inline std::string MBusFrameHex(const std::string& name) {
  std::string hex = MBusTestFile("frames/" + name + ".hex");
  hex.erase(std::remove_if(hex.begin(), hex.end(), [](unsigned char c) { return std::isspace(c); }),
            hex.end());
  return hex;
}

}  // namespace orvo::testing
