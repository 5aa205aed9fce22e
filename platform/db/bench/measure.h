#pragma once

#include <cstdint>
#include <functional>

// What the recordset benchmarks share: each path runs in a child process of its own, so
// that the peak memory it reports is its own, and reports its time and memory.
namespace platform::db::bench {

// What a child reports.
struct Result {
  double seconds = 0;
  long start_kb = 0;
  long peak_kb = 0;
  long rss_kb[4] = {0, 0, 0, 0};  // at 25, 50, 75 and 100 % of the rows
  double checksum = 0;            // a sum over what was read, to compare two paths
  bool ok = false;
};

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key);

// Runs `work` in a child process and returns what it measured.
Result InChild(const std::function<Result()>& work);

// Samples the resident memory at each quarter of the rows (`i` counts from 0).
void Sample(Result& result, int64_t i, int64_t rows);

// The faster of two results (the machine may be busy with other work now and then).
Result Best(const Result& a, const Result& b);

// One line: time, rows per second, peak memory and the samples.
void Print(const char* name, const Result& r, int64_t rows);

// The growth of the peak memory over the memory at the start, in bytes a row.
double BytesPerRow(const Result& r, int64_t rows);

}  // namespace platform::db::bench
