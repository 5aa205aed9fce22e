/*
 * Measurement helpers shared by the benchmarks. They read memory figures from /proc/self/status
 * and run one measurement in a forked child, which sends its Result back through a pipe. They also
 * sample memory at each quarter of the rows, pick the faster of two runs, and print a summary
 * line.
 */
#include "platform/db/bench/measure.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fstream>
#include <string>

namespace platform::db::bench {

long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The rfind at position 0 is a prefix test. The number starts one character after the key, and
    // strtol skips the spaces before it: "VmRSS:   12345 kB" gives 12345.
    if (line.rfind(key, 0) == 0)
      return std::strtol(line.c_str() + std::strlen(key) + 1, nullptr, 10);
  }
  // Returns -1 when the key is not in the file.
  return -1;
}

Result InChild(const std::function<Result()>& work) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_ends[0]);
    Result result;
    try {
      result = work();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "error: %s\n", e.what());
      result.ok = false;
    }
    // Result is a plain struct, so it is sent as raw bytes. _exit ends the child without running
    // the destructors it inherited from the parent.
    ssize_t written = write(pipe_ends[1], &result, sizeof result);
    _exit(written == sizeof result ? 0 : 1);
  }
  close(pipe_ends[1]);
  Result result;
  ssize_t got = read(pipe_ends[0], &result, sizeof result);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  // A short read, for example from a child that died, marks the result as failed.
  if (got != sizeof result) result.ok = false;
  return result;
}

void Sample(Result& result, int64_t i, int64_t rows) {
  for (int q = 0; q < 4; ++q) {
    // With rows = 10, the samples are taken at i = 1, 4, 6 and 9, after 2, 5, 7 and 10 rows.
    if (i + 1 == rows * (q + 1) / 4) result.rss_kb[q] = StatusKb("VmRSS:");
  }
}

Result Best(const Result& a, const Result& b) {
  if (!a.ok) return b;
  if (!b.ok) return a;
  // On equal times the first result wins.
  return a.seconds <= b.seconds ? a : b;
}

void Print(const char* name, const Result& r, int64_t rows) {
  std::printf(
      "%-24s %8.3f s %10.0f rows/s   peak RSS %7.1f MB (at start %6.1f MB)   "
      "RSS at 25/50/75/100 %%: %.1f %.1f %.1f %.1f MB\n",
      name, r.seconds, rows / r.seconds, r.peak_kb / 1024.0, r.start_kb / 1024.0,
      r.rss_kb[0] / 1024.0, r.rss_kb[1] / 1024.0, r.rss_kb[2] / 1024.0, r.rss_kb[3] / 1024.0);
}

double BytesPerRow(const Result& r, int64_t rows) {
  // For example, 51200 kB of growth over 1,000,000 rows gives about 52.4 bytes a row.
  return (r.peak_kb - r.start_kb) * 1024.0 / static_cast<double>(rows);
}

}  // namespace platform::db::bench
