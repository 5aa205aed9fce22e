/*
 * Tests the computer name lookup and opening a file through xdg-open. ScopedEnv sets or removes
 * environment variables for a scope. OpenWithProgramTest enters a temporary folder, puts only its
 * bin folder on PATH and records message boxes instead of showing them. A shell-script xdg-open
 * there writes its arguments to opened.txt, which WaitForOpened polls.
 */
#include "orvomaster/foundation/system_services.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/ui/message_box.h"

namespace orvo {
namespace {

// Sets an environment variable for the test's lifetime, restoring the old value after.
class ScopedEnv {
 public:
  // A null value removes the variable; had_ remembers whether it existed, so the destructor can
  // remove it again instead of setting it empty.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    const char* old = std::getenv(name);
    had_ = old != nullptr;
    if (had_) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (had_) {
      setenv(name_, old_.c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as the pointer given, so it must outlive the object; the tests pass literals.
  const char* name_;
  bool had_ = false;
  std::string old_;
};

TEST(GetComputernameTest, EnvironmentFirstThenHostName) {
  {
    // Only the upper-case name is set, which the lookup reaches after the mixed-case one comes up
    // empty.
    ScopedEnv upper("COMPUTERNAME", "ORVO-PC");
    ScopedEnv mixed("ComputerName", nullptr);
    EXPECT_EQ(GetComputername(), "ORVO-PC");
  }
  ScopedEnv upper("COMPUTERNAME", nullptr);
  ScopedEnv mixed("ComputerName", nullptr);
  EXPECT_FALSE(GetComputername().empty());
}

// A start folder, a bin folder alone on PATH, and message boxes recorded instead of shown.
class OpenWithProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetFoundationState();
    // Every prompt is recorded and answered with vbOK, so no dialog waits for a user.
    platform::ui::SetMsgBoxAnswerer([this](const std::string& prompt, int, const std::string&) {
      boxes_.push_back(prompt);
      return platform::ui::vbOK;
    });
  }
  void TearDown() override {
    platform::ui::SetMsgBoxAnswerer(nullptr);
    ResetFoundationState();
  }
  // An xdg-open that writes its arguments, one a line, to opened.txt.
  void InstallXdgOpen() const {
    // The script writes to opened.tmp and then moves it, so opened.txt only ever appears complete.
    start_.WriteFile("bin/xdg-open",
                     "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" +
                         start_.path() + "/opened.tmp\"\n/bin/mv \"" + start_.path() +
                         "/opened.tmp\" \"" + start_.path() + "/opened.txt\"\n");
    ::chmod((start_ / "bin/xdg-open").c_str(), 0755);
  }
  std::string WaitForOpened() const {
    // The opener is not waited for, so this polls up to 500 times 10 ms, five seconds in all.
    for (int i = 0; i < 500; ++i) {
      const std::string opened = start_.ReadFile("opened.txt");
      if (!opened.empty()) return opened;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return "";
  }

  platform::fs::TempFolder start_{/*enter=*/true};
  // Built after start_ by member order; with only start_'s bin on PATH, the spawn finds the fake
  // xdg-open or none at all.
  ScopedEnv path_{"PATH", (start_.path() + "/bin").c_str()};
  std::vector<std::string> boxes_;
};

TEST_F(OpenWithProgramTest, HandsThePathToXdgOpenAsOneArgument) {
  InstallXdgOpen();
  // A name that begins with '-' and holds spaces and shell characters must reach xdg-open as one
  // absolute-path line.
  start_.WriteFile("-Geräte IP 1; rm -rf x.txt", "text");
  EXPECT_TRUE(DateiMitProgrammOeffnen("-Geräte IP 1; rm -rf x.txt", nullptr, 1, 1));
  EXPECT_EQ(WaitForOpened(), start_.path() + "/-Geräte IP 1; rm -rf x.txt\n");
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OpenWithProgramTest, WithoutXdgOpenItSaysSo) {
  start_.WriteFile("a.txt", "text");
  // Without InstallXdgOpen no xdg-open is on PATH; this failure goes to LetzterFehler, not to a
  // message box.
  EXPECT_FALSE(DateiMitProgrammOeffnen(".\\a.txt", nullptr, 1, 1));
  EXPECT_NE(LetzterFehler.find("xdg-open"), std::string::npos) << LetzterFehler;
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(OpenWithProgramTest, AMissingFileIsShownAsError2) {
  InstallXdgOpen();
  EXPECT_FALSE(DateiMitProgrammOeffnen(".\\fehlt.txt", nullptr, 0, 1));
  // The missing file is reported before any spawn, so opened.txt is never written.
  EXPECT_EQ(boxes_, (std::vector<std::string>{"Fehler 2 Datei : .\\fehlt.txt"}));
  EXPECT_EQ(start_.ReadFile("opened.txt"), "");
}

}  // namespace
}  // namespace orvo
