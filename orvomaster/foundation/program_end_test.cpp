#include "orvomaster/foundation/program_end.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "platform/fs/file_system.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace vb = platform::vb;

// A start folder with the log folder's parent .\DB001\, the clock at 10.12.2026 06:38:46,
// and the process end replaced by a recorder.
class ProgramEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProcessExit([this](int status) { steps_.push_back("exit " + std::to_string(status)); });
  }
  void TearDown() override {
    SetProcessExit(nullptr);
    SetCloseAlleDB(nullptr);
  }

  MandantStartFolder start_{"001"};
  std::vector<std::string> steps_;
};

TEST_F(ProgramEndTest, ClosesTheDatabasesLogsAndEndsWithStatusZero) {
  SetCloseAlleDB([this] { steps_.push_back("close"); });
  ProgrammBeenden();
  EXPECT_EQ(steps_, (std::vector<std::string>{"close", "exit 0"}));
  const std::string name = platform::fs::AppExeName();
  EXPECT_EQ(start_.Log(),
            "10.12.26 06:38:46 \tUnload Forms\r\n"
            "10.12.26 06:38:46 \tExitProcess " +
                name +
                "\r\n"
                // Only because the recorder returned instead of ending the process:
                "10.12.26 06:38:46 \tEnd " +
                name + "\r\n");
}

TEST_F(ProgramEndTest, AFailingStepDoesNotStopTheEnd) {
  SetCloseAlleDB([] { throw std::runtime_error("Verbindung hängt"); });
  ProgrammBeenden();
  EXPECT_EQ(steps_, (std::vector<std::string>{"exit 0"}));
  EXPECT_NE(start_.Log().find("\tUnload Forms\r\n"), std::string::npos);
}

TEST_F(ProgramEndTest, WithoutADatabaseLayerThereIsNothingToClose) {
  ProgrammBeenden();
  EXPECT_EQ(steps_, (std::vector<std::string>{"exit 0"}));
}

TEST_F(ProgramEndTest, TheRealEndLeavesTheProcessWithStatusZero) {
  SetProcessExit(nullptr);
  EXPECT_EXIT(ProgrammBeenden(), ::testing::ExitedWithCode(0), "");
}

// A caller that names a status ends the process with it, after the same steps.
TEST_F(ProgramEndTest, AStatusGivenIsTheProcessStatus) {
  SetCloseAlleDB([this] { steps_.push_back("close"); });
  ProgrammBeenden(1);
  EXPECT_EQ(steps_, (std::vector<std::string>{"close", "exit 1"}));
  SetProcessExit(nullptr);
  EXPECT_EXIT(ProgrammBeenden(1), ::testing::ExitedWithCode(1), "");
}

// A form's unload that ends the program itself (the main window's) calls in while the end
// runs: the process ends once, with the first caller's status.
TEST_F(ProgramEndTest, AnEndCalledDuringTheEndKeepsTheFirstStatus) {
  SetCloseAlleDB([this] {
    steps_.push_back("close");
    if (steps_.size() == 1) ProgrammBeenden(0);
  });
  ProgrammBeenden(1);
  EXPECT_EQ(steps_, (std::vector<std::string>{"close", "exit 1"}));
  ProgrammBeenden(0);
  EXPECT_EQ(steps_.back(), "exit 0");
}

}  // namespace
}  // namespace orvo
