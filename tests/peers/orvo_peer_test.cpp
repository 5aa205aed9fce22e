#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/serial/posix_serial_port.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
namespace stdfs = std::filesystem;

// A program started for the test and ended (by its id) when the test is done.
struct Child {
  pid_t pid = -1;
  FILE* out = nullptr;
  int in = -1;  // its standard input: the peer program runs until it closes
  ~Child() {
    if (in >= 0) ::close(in);
    if (pid > 0) {
      ::kill(pid, SIGTERM);
      ::waitpid(pid, nullptr, 0);
    }
    if (out != nullptr) std::fclose(out);
  }
};

// Starts `args` with its standard output on a pipe (when `capture`).
void Spawn(Child& child, std::vector<std::string> args, bool capture) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipe_fds[2] = {-1, -1};
  int in_fds[2] = {-1, -1};
  ASSERT_EQ(::pipe(in_fds), 0);
  posix_spawn_file_actions_adddup2(&actions, in_fds[0], STDIN_FILENO);
  posix_spawn_file_actions_addclose(&actions, in_fds[1]);
  if (capture) {
    ASSERT_EQ(::pipe(pipe_fds), 0);
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  }
  ASSERT_EQ(posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in_fds[0]);
  child.in = in_fds[1];
  if (capture) {
    ::close(pipe_fds[1]);
    child.out = ::fdopen(pipe_fds[0], "r");
  }
}

std::string FindProgram(const char* name) {
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    stdfs::path p = stdfs::path(dir) / name;
    if (stdfs::exists(p)) return p.string();
  }
  return {};
}

// The program serves a Tolv logger on loopback; socat, an independent relay, makes a
// pseudo-terminal of that port, and the serial port reads the logger through it.
TEST(OrvoPeerProgram, ServesALoggerThatAPseudoTerminalRelayReaches) {
  std::string socat = FindProgram("socat");
  if (socat.empty()) GTEST_SKIP() << "socat is not installed (scripts/install-deps installs it)";
  stdfs::path dir = stdfs::temp_directory_path() / ("orvo_peer_prog_" + std::to_string(getpid()));
  stdfs::create_directories(dir);

  Child peer;
  Spawn(peer, {ORVO_PEER_PROGRAM, "--tcp", "0", "tolv", "node=42", "serial=A-17"}, true);
  char line[128] = {};
  ASSERT_NE(std::fgets(line, sizeof line, peer.out), nullptr);
  int port = 0;
  ASSERT_EQ(std::sscanf(line, "tcp 127.0.0.1:%d", &port), 1) << line;

  Child relay;
  std::string tty = (dir / "ttyRelay").string();
  Spawn(relay, {socat, "pty,raw,echo=0,link=" + tty, "tcp:127.0.0.1:" + std::to_string(port)},
        false);
  for (int i = 0; i < 300 && !stdfs::exists(tty); ++i) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(stdfs::exists(tty));

  std::ofstream(dir / "Orvo.INI") << "[Serial]\r\nCOM1=" << tty << "\r\n";
  platform::serial::PosixSerialPort serial((dir / "Orvo.INI").string());
  serial.SetCommPort(1);
  serial.SetPortOpen(true);
  // Function 8 to node 42 from installation 5: data "0" has the checksum 048.
  serial.Output("WWWWy0005004208000480000000010xWWWW");
  std::string answer;
  for (int i = 0; i < 500 && (answer.empty() || answer.back() != 'x'); ++i) {
    serial.WaitForInput(10);
    answer += serial.Input();
  }
  EXPECT_EQ(answer.substr(0, 13), "y000900420800");
  EXPECT_NE(answer.find("V2.05;A-17;0;"), std::string::npos) << answer;
  serial.SetPortOpen(false);
  stdfs::remove_all(dir);
}

}  // namespace
