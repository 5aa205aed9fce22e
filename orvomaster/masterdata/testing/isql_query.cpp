/*
 * Runs one SQL statement through the isql program in a child process. The statement goes to the
 * child's standard input over one pipe, and its whole output comes back over another. The output
 * is then split into non-empty lines. A failure to create the pipes, start the program or have it
 * exit with status 0 gives the single row "isql failed".
 */
#include "orvomaster/masterdata/testing/isql_query.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

extern char** environ;

namespace orvo::testing {

std::vector<std::string> IsqlRows(const std::string& connection_text, const std::string& sql) {
  int to_child[2];
  int from_child[2];
  if (pipe(to_child) != 0 || pipe(from_child) != 0) return {"isql failed"};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads from one pipe as its standard input and writes to the other as its standard
  // output. The parent's ends are closed in the child, so the child sees end of file once the
  // parent closes its write end.
  posix_spawn_file_actions_adddup2(&actions, to_child[0], 0);
  posix_spawn_file_actions_adddup2(&actions, from_child[1], 1);
  posix_spawn_file_actions_addclose(&actions, to_child[1]);
  posix_spawn_file_actions_addclose(&actions, from_child[0]);
  std::string k = connection_text;
  // -b runs isql in batch mode, and -d| makes "|" the column separator of the returned rows.
  char arg0[] = "isql", arg1[] = "-k", arg3[] = "-b", arg4[] = "-d|";
  char* argv[] = {arg0, arg1, k.data(), arg3, arg4, nullptr};
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, "isql", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends at once. Otherwise the read below would never see end of
  // file, because the parent would itself still hold a write end.
  close(to_child[0]);
  close(from_child[1]);
  if (spawned != 0) {
    close(to_child[1]);
    close(from_child[0]);
    return {"isql failed"};
  }
  const std::string input = sql + "\n";
  (void)!write(to_child[1], input.data(), input.size());
  // Closing the write end after the one statement ends isql's input.
  close(to_child[1]);
  std::string output;
  char buffer[4096];
  for (ssize_t n; (n = read(from_child[0], buffer, sizeof buffer)) > 0;) output.append(buffer, n);
  close(from_child[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"isql failed"};
  std::vector<std::string> rows;
  std::string line;
  for (char c : output) {
    if (c == '\n') {
      // A trailing carriage return is dropped and empty lines are skipped, so "1|a\r\n\r\n" gives
      // the one row "1|a". A last line without a newline is still kept.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) rows.push_back(line);
      line.clear();
    } else {
      line += c;
    }
  }
  if (!line.empty()) rows.push_back(line);
  return rows;
}

}  // namespace orvo::testing
