// Measures the Recordset AddNew/Update path against a bare prepared SQLite statement:
// raw-data-like rows (DateiNr, SatzNr, TM and eight values E001..E008, with the NR counter as
// key) inserted in one transaction, each path in a child process of its own so that its
// peak memory is its own. Prints the time of each, their ratio and the memory.
//
//   recordset_benchmark [--rows N] [--repeat N]     SQLite: both paths, the best of N runs
//                                                   (3) of each
//   recordset_benchmark --odbc "DRIVER={...}; ..."  [--rows N]
//                                                   the recordset path on an ODBC connection
//                                                   (rows per second); the table
//                                                   orvo_bench_rohdaten is made and dropped
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error.h"

namespace {

using platform::db::Connection;
using platform::db::Recordset;
using platform::vb::Variant;

const char* const kValueColumns[] = {"E001", "E002", "E003", "E004",
                                     "E005", "E006", "E007", "E008"};

// One raw record: what the program stores for a device record.
struct RawRow {
  int32_t datei_nr;
  int32_t satz_nr;
  int32_t tm;
  double values[8];
};

RawRow MakeRow(int64_t i) {
  RawRow row;
  row.datei_nr = static_cast<int32_t>(i % 12);
  row.satz_nr = static_cast<int32_t>(i + 1);
  row.tm = static_cast<int32_t>(1600000000 + i * 900);
  for (int k = 0; k < 8; ++k) row.values[k] = static_cast<double>(i) * 0.5 + k;
  return row;
}

// A value of /proc/self/status in kB ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0)
      return std::strtol(line.c_str() + std::strlen(key) + 1, nullptr, 10);
  }
  return -1;
}

// What a child reports.
struct Result {
  double seconds = 0;
  long start_kb = 0;
  long peak_kb = 0;
  long rss_kb[4] = {0, 0, 0, 0};  // at 25, 50, 75 and 100 % of the rows
  bool ok = false;
};

// Runs `work` in a child process and returns what it measured.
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
    ssize_t written = write(pipe_ends[1], &result, sizeof result);
    _exit(written == sizeof result ? 0 : 1);
  }
  close(pipe_ends[1]);
  Result result;
  ssize_t got = read(pipe_ends[0], &result, sizeof result);
  close(pipe_ends[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (got != sizeof result) result.ok = false;
  return result;
}

// Samples the resident memory at each quarter of the rows.
void Sample(Result& result, int64_t i, int64_t rows) {
  for (int q = 0; q < 4; ++q) {
    if (i + 1 == rows * (q + 1) / 4) result.rss_kb[q] = StatusKb("VmRSS:");
  }
}

Result BareSqlite(const std::string& path, int64_t rows) {
  Result result;
  result.start_kb = StatusKb("VmRSS:");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return {};
  auto start = std::chrono::steady_clock::now();
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      db,
      "INSERT INTO orvo_bench_rohdaten (DateiNr, SatzNr, TM, E001, E002, E003, E004, E005, "
      "E006, E007, E008) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
      -1, &insert, nullptr);
  for (int64_t i = 0; i < rows; ++i) {
    RawRow row = MakeRow(i);
    sqlite3_bind_int(insert, 1, row.datei_nr);
    sqlite3_bind_int(insert, 2, row.satz_nr);
    sqlite3_bind_int(insert, 3, row.tm);
    for (int k = 0; k < 8; ++k) sqlite3_bind_double(insert, 4 + k, row.values[k]);
    if (sqlite3_step(insert) != SQLITE_DONE) {
      std::fprintf(stderr, "bare insert: %s\n", sqlite3_errmsg(db));
      return {};
    }
    sqlite3_reset(insert);
    Sample(result, i, rows);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sqlite3_close(db);
  result.peak_kb = StatusKb("VmHWM:");
  result.ok = true;
  return result;
}

// The program's way: a recordset on an empty result of the table, AddNew, fields set by
// name, Update.
Result RecordsetPath(const std::function<Connection()>& connect, int64_t rows) {
  Result result;
  result.start_kb = StatusKb("VmRSS:");
  Connection connection = connect();
  auto start = std::chrono::steady_clock::now();
  connection.BeginTrans();
  Recordset rs;
  rs.Open("SELECT * FROM orvo_bench_rohdaten WHERE NR = -1", connection, platform::db::adOpenKeyset,
          platform::db::adLockOptimistic);
  for (int64_t i = 0; i < rows; ++i) {
    RawRow row = MakeRow(i);
    rs.AddNew();
    rs.Fields("DateiNr").SetValue(Variant(row.datei_nr));
    rs.Fields("SatzNr").SetValue(Variant(row.satz_nr));
    rs.Fields("TM").SetValue(Variant(row.tm));
    for (int k = 0; k < 8; ++k) rs.Fields(kValueColumns[k]).SetValue(Variant(row.values[k]));
    rs.Update();
    Sample(result, i, rows);
  }
  // What a recordset keeps of its added rows must still serve: the count, the key of the
  // last row and a visit to the first.
  int32_t count = rs.RecordCount();
  Variant last_key = rs.Fields("NR").Value();
  rs.MoveFirst();
  Variant first_tm = rs.Fields("TM").Value();
  rs.Close();
  connection.CommitTrans();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peak_kb = StatusKb("VmHWM:");
  result.ok = count == rows && first_tm == Variant(MakeRow(0).tm) && !last_key.IsNull();
  if (!result.ok) std::fprintf(stderr, "recordset check failed (count %d)\n", count);
  return result;
}

void Print(const char* name, const Result& r, int64_t rows) {
  std::printf(
      "%-22s %8.3f s %10.0f rows/s   peak RSS %7.1f MB (at start %6.1f MB)   "
      "RSS at 25/50/75/100 %%: %.1f %.1f %.1f %.1f MB\n",
      name, r.seconds, rows / r.seconds, r.peak_kb / 1024.0, r.start_kb / 1024.0,
      r.rss_kb[0] / 1024.0, r.rss_kb[1] / 1024.0, r.rss_kb[2] / 1024.0, r.rss_kb[3] / 1024.0);
}

std::string ValueColumnsDdl(const char* type) {
  std::string ddl;
  for (const char* column : kValueColumns) ddl += std::string(", ") + column + " " + type;
  return ddl;
}

// The faster of two results (the machine may be busy with other work now and then).
Result Best(const Result& a, const Result& b) {
  if (!a.ok) return b;
  if (!b.ok) return a;
  return a.seconds <= b.seconds ? a : b;
}

int RunSqlite(int64_t rows, int repeats) {
  platform::fs::TempFolder folder;
  Result bare, recordset;
  for (int run = 0; run < repeats; ++run) {
    std::string bare_file = folder / ("bare" + std::to_string(run) + ".mdb");
    std::string recordset_file = folder / ("recordset" + std::to_string(run) + ".mdb");
    // Both tables are made by the same Jet DDL, as the program makes its raw tables.
    for (const std::string& file : {bare_file, recordset_file}) {
      auto session = platform::db::OpenSqliteSession(file, /*create=*/true);
      session
          ->Prepare(
              "CREATE TABLE orvo_bench_rohdaten (NR COUNTER, DateiNr LONG, SatzNr LONG, TM LONG" +
                  ValueColumnsDdl("DOUBLE") + ")",
              platform::db::SqlDialect::kProgramAdo)
          ->Execute();
    }
    Result b = InChild([&] { return BareSqlite(bare_file, rows); });
    Result r = InChild([&] {
      return RecordsetPath(
          [&] {
            Connection connection;
            connection.SetProvider(platform::db::kJetProvider);
            connection.SetProperty("Data Source", Variant(recordset_file));
            connection.Open();
            return connection;
          },
          rows);
    });
    if (!b.ok || !r.ok) return 1;
    bare = Best(bare, b);
    recordset = Best(recordset, r);
  }
  std::printf("%lld rows, one transaction each, best of %d runs\n", static_cast<long long>(rows),
              repeats);
  Print("bare SQLite statement", bare, rows);
  Print("Recordset AddNew/Update", recordset, rows);
  std::printf("time ratio recordset / bare: %.2f\n", recordset.seconds / bare.seconds);
  std::printf("peak memory growth: bare %.1f MB, recordset %.1f MB\n",
              (bare.peak_kb - bare.start_kb) / 1024.0,
              (recordset.peak_kb - recordset.start_kb) / 1024.0);
  return 0;
}

int RunOdbc(const std::string& text, int64_t rows) {
  auto connect = [&] {
    Connection connection;
    connection.SetProvider("MSDASQL");
    connection.SetCursorLocation(platform::db::adUseClient);
    connection.Open(text);
    return connection;
  };
  Connection setup = connect();
  setup.Execute("DROP TABLE IF EXISTS orvo_bench_rohdaten");
  setup.Execute(
      "CREATE TABLE orvo_bench_rohdaten (NR INT AUTO_INCREMENT PRIMARY KEY, DateiNr INT, SatzNr "
      "INT, TM INT" +
      ValueColumnsDdl("DOUBLE") + ")");
  Result recordset = InChild([&] { return RecordsetPath(connect, rows); });
  setup.Execute("DROP TABLE orvo_bench_rohdaten");
  if (!recordset.ok) return 1;
  std::printf("%lld rows over ODBC, one transaction\n", static_cast<long long>(rows));
  Print("Recordset AddNew/Update", recordset, rows);
  return 0;
}

}  // namespace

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
    return odbc.empty() ? RunSqlite(rows, repeats) : RunOdbc(odbc, rows);
  } catch (const platform::vb::VbError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.Number(), e.Description().c_str());
    return 1;
  }
}
