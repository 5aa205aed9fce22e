/*
 * Tests StartDetached by running a shell script that writes its argument count, each argument in
 * brackets, its process and session ids and its open descriptors to a report file, then a final
 * "done" line. The test reads that file once "done" appears. A second test checks that the call
 * returns before a three-second child ends, and that a missing program gives -1 with the path in
 * the error text. The helpers poll the file or /proc every 10 ms.
 */
#include "platform/process/spawn.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/fs/testing/temp_folder.h"

namespace platform::process {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Waits up to 20 s for `path` to hold a line "done".
bool WaitForDone(const std::string& path) {
  // 2000 rounds of 10 ms give the 20 s limit. The whole file is reread each round because the
  // script keeps appending to it.
  for (int i = 0; i < 2000; ++i) {
    if (ReadFile(path).find("done\n") != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool ProcessGone(int pid) {
  for (int i = 0; i < 2000; ++i) {
    // A /proc entry stays while the child is an unreaped zombie, so its disappearance shows that
    // the reaping thread collected the child.
    if (!std::filesystem::exists("/proc/" + std::to_string(pid))) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// The script reports its arguments, its session and its open descriptors, then ends.
TEST(SpawnTest, ArgumentsArriveAsGivenInASessionOfItsOwnWithoutOurDescriptors) {
  platform::fs::TempFolder dir;
  const std::string report = dir / "report.txt";
  // The blank in the script name checks that a path with a space arrives as one argument.
  const std::string script = dir / "mit blank.sh";
  {
    std::ofstream out(script);
    out << "echo \"$#\" > \"$REPORT\"\n"
           "for a in \"$@\"; do echo \"[$a]\" >> \"$REPORT\"; done\n"
           "echo \"pid $$ sid $(cut -d' ' -f6 /proc/$$/stat)\" >> \"$REPORT\"\n"
           "ls /proc/$$/fd | tr '\\n' ' ' >> \"$REPORT\"\n"
           "echo >> \"$REPORT\"\n"
           "echo done >> \"$REPORT\"\n";
  }
  ::setenv("REPORT", report.c_str(), 1);
  // A descriptor of ours without close-on-exec, which the script must not see.
  const int leaked = ::open(script.c_str(), O_RDONLY);
  ASSERT_GE(leaked, 3);

  std::string error;
  // The script path becomes $0 of /bin/sh, so $# counts the four remaining arguments. No shell
  // parses argv, so the blank and the "$1;x" text must arrive verbatim.
  const int pid =
      StartDetached("/bin/sh", {script, "13.12.2026", "00:05:00", "a b", "$1;x"}, &error);
  ::close(leaked);
  ::unsetenv("REPORT");
  ASSERT_GT(pid, 0) << error;
  ASSERT_TRUE(WaitForDone(report));
  std::istringstream lines(ReadFile(report));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "4");
  for (const char* expected : {"[13.12.2026]", "[00:05:00]", "[a b]", "[$1;x]"}) {
    std::getline(lines, line);
    EXPECT_EQ(line, expected);
  }
  std::getline(lines, line);
  // POSIX_SPAWN_SETSID makes the child a session leader, so the sixth field of /proc/<pid>/stat,
  // its session id, equals its pid.
  EXPECT_EQ(line, "pid " + std::to_string(pid) + " sid " + std::to_string(pid));
  std::getline(lines, line);
  std::istringstream fds(line);
  for (std::string fd; fds >> fd;) {
    // 0 to 2 are the null device; the shell's own descriptor for the script file is above 9.
    EXPECT_TRUE(fd == "0" || fd == "1" || fd == "2" || std::stoi(fd) >= 10) << line;
    // `leaked` is at least 3 by the assertion above, so it must not appear among the child's
    // descriptors.
    EXPECT_NE(std::stoi(fd), leaked) << line;
  }
  EXPECT_TRUE(ProcessGone(pid)) << "the ended script is still there (a zombie)";
}

TEST(SpawnTest, DoesNotWaitAndReportsAMissingProgram) {
  const auto start = std::chrono::steady_clock::now();
  const int pid = StartDetached("/bin/sh", {"-c", "sleep 3"});
  ASSERT_GT(pid, 0);
  // Returning in under 2 s while the child sleeps for 3 s shows that the call does not wait.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_TRUE(std::filesystem::exists("/proc/" + std::to_string(pid)));

  std::string error;
  // The failure comes back as posix_spawn's return code, so the call gives -1 and the message
  // starts with the path.
  EXPECT_EQ(StartDetached("/nonexistent/program", {}, &error), -1);
  EXPECT_NE(error.find("/nonexistent/program"), std::string::npos);
}

}  // namespace
}  // namespace platform::process
