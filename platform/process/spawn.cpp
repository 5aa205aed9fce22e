/*
 * Starts a program by path with posix_spawn and returns its process id without waiting for it to
 * end. The child runs in a new session, with its standard streams on the null device and every
 * descriptor from 3 upward closed. Each successful start gets a detached thread that blocks in
 * waitpid on that one child, so its exit status is collected and no zombie is left. Children
 * started elsewhere are left to their own owners.
 */
#include "platform/process/spawn.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform::process {
namespace {

// Waits for `pid` alone (never for other children, whose owners collect them themselves).
void Reap(pid_t pid) {
  int status = 0;
  // Retries only when a signal interrupted the wait. A collected status or any other failure ends
  // the loop.
  while (waitpid(pid, &status, 0) == -1 && errno == EINTR) {
  }
}

}  // namespace

int StartDetached(const std::string& program, const std::vector<std::string>& arguments,
                  std::string* error) {
  std::vector<char*> argv;
  // argv[0] is the program path itself, so the caller's arguments become argv[1] onward. The
  // pointers stay valid only while `program` and `arguments` live, which covers the posix_spawn
  // call.
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // Closes every descriptor from 3 upward in the child, so descriptors of this process that lack
  // close-on-exec do not reach it. Descriptors 0 to 2 were just reopened on the null device.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);

  pid_t pid = -1;
  // posix_spawn returns the error number instead of setting errno, which is why `rc` is what goes
  // to strerror.
  const int rc = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    if (error != nullptr) *error = program + ": " + std::strerror(rc);
    return -1;
  }
  // The thread gets its own copy of `pid` and, once detached, outlives this call.
  std::thread(Reap, pid).detach();
  return pid;
}

}  // namespace platform::process
