// Measures the Recordset against bare SQLite, each path in a child process of its own so
// that its peak memory is its own, and prints the time of each, their ratio and the memory:
//   - inserting raw-data-like rows (DateiNr, SatzNr, TM and eight values E001..E008, with the
//     NR counter as key) through AddNew/Update in one transaction (insert_benchmark.h);
//   - reading three fields of every row with MoveNext and Value (read_benchmark.h).
//
//   recordset_benchmark [--rows N] [--repeat N]     SQLite: both paths of both, the best of
//                                                   N runs (3) of each
//   recordset_benchmark --odbc "DRIVER={...}; ..."  [--rows N]
//                                                   the recordset's insert path on an ODBC
//                                                   connection (rows per second); the table
//                                                   orvo_bench_rohdaten is made and dropped
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/db/bench/insert_benchmark.h"
#include "platform/db/bench/read_benchmark.h"
#include "platform/vb/error.h"

int main(int argc, char** argv) {
  int64_t rows = 1000000;
  int repeats = 3;
  std::string odbc;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--rows" && i + 1 < argc) {
      rows = std::atoll(argv[++i]);
    } else if (arg == "--repeat" && i + 1 < argc) {
      repeats = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--odbc" && i + 1 < argc) {
      odbc = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--rows N] [--repeat N] [--odbc CONNECTION_TEXT]\n", argv[0]);
      return 2;
    }
  }
  if (rows < 4) rows = 4;
  try {
    if (!odbc.empty()) return platform::db::bench::RunOdbcInsert(odbc, rows);
    int status = platform::db::bench::RunSqliteInsert(rows, repeats);
    std::printf("\n");
    return status != 0 ? status : platform::db::bench::RunSqliteRead(rows, repeats);
  } catch (const platform::vb::VbError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.Number(), e.Description().c_str());
    return 1;
  }
}
