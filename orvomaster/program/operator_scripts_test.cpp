/*
 * Tests the operator script functions against a TempDrive fixture, whose folder stands for the
 * "D:\" of the batch paths, as the first test's expectations show. The tests cover three things:
 * how a path is mapped, the exact bytes a created script holds (including the empty-file rule of
 * OperatorScriptPresent), and a detached run whose output is polled from a file. TearDown resets
 * the foundation state, so a LetzterFehler set by one test cannot reach the next.
 */
#include "orvomaster/program/operator_scripts.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "orvomaster/foundation/state.h"
#include "platform/fs/testing/temp_drive.h"

namespace orvo {
namespace {

// A missing file yields an empty string, and the polling loop below relies on that.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class OperatorScriptsTest : public ::testing::Test {
 protected:
  void TearDown() override { ResetFoundationState(); }
  platform::fs::TempDrive drive_;
};

TEST_F(OperatorScriptsTest, ABatchPathStandsForAShellScript) {
  EXPECT_EQ(OperatorScriptPath("D:\\Daten\\MasterEnde.bat"),
            (drive_ / "Daten/MasterEnde.sh").string());
  EXPECT_EQ(OperatorScriptPath("D:\\Daten\\Start.BAT"), (drive_ / "Daten/Start.sh").string());
  // A path that does not end in ".bat" passes through unchanged.
  EXPECT_EQ(OperatorScriptPath("D:\\Daten\\ende.sh"), (drive_ / "Daten/ende.sh").string());
}

TEST_F(OperatorScriptsTest, ACreatedScriptHoldsTheShellFormOfTheCommentLines) {
  const std::string batch = "D:\\Daten\\MasterEnde.bat";
  EXPECT_FALSE(OperatorScriptPresent(batch));
  ASSERT_TRUE(CreateOperatorScript(
      batch, {"REM Dieser Batch wird immer nach dem Zyklischem Datenauslesen vom Orvo Master "
              "gestartet.",
              "REM Als Parameter %1 wird das aktuelle Datum mit Uhrzeit übergeben"}));
  EXPECT_EQ(ReadFile((drive_ / "Daten/MasterEnde.sh").string()),
            "#!/bin/sh\n"
            "# Dieser Batch wird immer nach dem Zyklischem Datenauslesen vom Orvo Master "
            "gestartet.\n"
            "# Als Parameter $1 wird das aktuelle Datum mit Uhrzeit übergeben\n");
  EXPECT_TRUE(OperatorScriptPresent(batch));

  // An empty script counts as missing and is removed.
  std::ofstream(drive_ / "Daten/Leer.sh").close();
  // Leer.sh was just created empty, so OperatorScriptPresent reports it as missing.
  EXPECT_FALSE(OperatorScriptPresent("D:\\Daten\\Leer.bat"));
}

TEST_F(OperatorScriptsTest, AScriptRunsWithItsArgumentsAndAPathWithBlanks) {
  const std::string batch = "D:\\Daten\\Mein Ende.bat";
  {
    std::ofstream out(drive_ / "Daten/Mein Ende.sh");
    // The script writes its argument count and arguments into lauf.txt beside itself, and it
    // reaches that file through "$0", so the blank in "Mein Ende" checks the quoting of the path.
    out << "echo \"$# [$1] [$2]\" > \"$(dirname \"$0\")/lauf.txt\"\n";
  }
  ASSERT_TRUE(StartOperatorScript(batch, {"13.12.2026", "00:05:00"})) << LetzterFehler;
  const std::string report = (drive_ / "Daten/lauf.txt").string();
  // The script runs detached, so the test polls at most 2000 times 10 ms, that is 20 s, until the
  // report file has content.
  for (int i = 0; i < 2000 && ReadFile(report).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // A count of 2 shows that each argument arrived as exactly one parameter.
  EXPECT_EQ(ReadFile(report), "2 [13.12.2026] [00:05:00]\n");
}

}  // namespace
}  // namespace orvo
