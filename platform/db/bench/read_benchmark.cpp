/*
 * Times reading every row of the benchmark table over the same query in two ways: a bare
 * sqlite3_step loop and a Recordset reading fields by name. RunSqliteRead fills a single file
 * once, with the bare insert run in a child process. Each run then reads that file in a separate
 * child for each path and requires both checksums to be equal. It keeps the best run of each path
 * and prints time, ratio and memory growth per row.
 */
#include "platform/db/bench/read_benchmark.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/db/bench/measure.h"
#include "platform/db/bench/raw_rows.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/fs/testing/temp_folder.h"

namespace platform::db::bench {
namespace {

using vb::Variant;

// Three fields, as a reading of the program takes them from its raw data.
constexpr const char* kQuery = "SELECT DateiNr, TM, E001 FROM orvo_bench_rohdaten ORDER BY NR";

Result BareRead(const std::string& path, int64_t rows) {
  Result result;
  result.start_kb = StatusKb("VmRSS:");
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return {};
  auto start = std::chrono::steady_clock::now();
  int64_t done = 0;
  sqlite3_stmt* select = nullptr;
  if (sqlite3_prepare_v2(db, kQuery, -1, &select, nullptr) != SQLITE_OK) return {};
  while (sqlite3_step(select) == SQLITE_ROW) {
    // Column indexes 0 to 2 follow the order of the SELECT list. Row 0 adds 0 + 1600000000 + 0.0.
    result.checksum += sqlite3_column_int(select, 0) +
                       static_cast<double>(sqlite3_column_int(select, 1)) +
                       sqlite3_column_double(select, 2);
    // done++ passes the 0-based index of the row to Sample and then counts it.
    Sample(result, done++, rows);
  }
  sqlite3_finalize(select);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sqlite3_close(db);
  result.peak_kb = StatusKb("VmHWM:");
  // Passes only when exactly `rows` rows came back.
  result.ok = done == rows;
  return result;
}

// The program's way: a forward-only recordset, the fields by name, MoveNext to EOF.
Result RecordsetRead(const std::string& path, int64_t rows) {
  Result result;
  result.start_kb = StatusKb("VmRSS:");
  Connection connection;
  connection.SetProvider(kJetProvider);
  connection.SetProperty("Data Source", Variant(path));
  connection.Open();
  auto start = std::chrono::steady_clock::now();
  int64_t done = 0;
  Recordset rs;
  rs.Open(kQuery, connection);
  while (!rs.Eof()) {
    Variant datei_nr = rs.Fields("DateiNr").Value();
    Variant tm = rs.Fields("TM").Value();
    Variant value = rs.Fields("E001").Value();
    // The same three values are added in the same order as in the bare loop. This matters because
    // floating-point sums depend on order.
    result.checksum +=
        datei_nr.LongValue() + static_cast<double>(tm.LongValue()) + value.DoubleValue();
    Sample(result, done++, rows);
    // Eof is tested before each read, so an empty result reads nothing.
    rs.MoveNext();
  }
  rs.Close();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peak_kb = StatusKb("VmHWM:");
  result.ok = done == rows;
  return result;
}

}  // namespace

int RunSqliteRead(int64_t rows, int repeats) {
  fs::TempFolder folder;
  std::string file = folder / "lesen.mdb";
  CreateSqliteRawTable(file);
  // The filled file stays in the folder and is read by every run that follows; a failed fill ends
  // the benchmark with 1.
  if (!InChild([&] { return BareSqliteInsert(file, rows); }).ok) return 1;
  Result bare, recordset;
  for (int run = 0; run < repeats; ++run) {
    Result b = InChild([&] { return BareRead(file, rows); });
    Result r = InChild([&] { return RecordsetRead(file, rows); });
    if (!b.ok || !r.ok) return 1;
    // Exact comparison holds only because both paths add identical values in the same order.
    if (b.checksum != r.checksum) {
      std::fprintf(stderr, "the recordset read other values than the bare loop\n");
      return 1;
    }
    bare = Best(bare, b);
    recordset = Best(recordset, r);
  }
  std::printf("%lld rows read, three fields each, best of %d runs\n", static_cast<long long>(rows),
              repeats);
  Print("bare sqlite3_step loop", bare, rows);
  Print("Recordset MoveNext/Value", recordset, rows);
  // A value above 1 means reading through the recordset took longer than the bare loop.
  std::printf("time ratio recordset / bare: %.2f\n", recordset.seconds / bare.seconds);
  std::printf(
      "peak memory growth: bare %.1f MB (%.0f bytes a row), recordset %.1f MB (%.0f bytes "
      "a row)\n",
      (bare.peak_kb - bare.start_kb) / 1024.0, BytesPerRow(bare, rows),
      (recordset.peak_kb - recordset.start_kb) / 1024.0, BytesPerRow(recordset, rows));
  return 0;
}

}  // namespace platform::db::bench
