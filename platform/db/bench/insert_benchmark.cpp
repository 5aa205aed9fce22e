/*
 * Times inserting raw rows on SQLite two ways: with a bare prepared statement and with the
 * Recordset's AddNew/Update. Over ODBC it times the Recordset way alone. RunSqliteInsert gives
 * each path a fresh file for every run and runs each path in a child process through InChild, so
 * memory figures belong to that path. It keeps the best run of each path and prints times, their
 * ratio and memory growth. RecordsetPath takes a connect function, so one loop serves both a
 * Jet-provider SQLite file and an MSDASQL connection.
 */
#include "platform/db/bench/insert_benchmark.h"

#include <chrono>
#include <cstdio>
#include <functional>

#include "platform/db/bench/measure.h"
#include "platform/db/bench/raw_rows.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/fs/testing/temp_folder.h"

namespace platform::db::bench {
namespace {

using vb::Variant;

// The program's way: a recordset on an empty result of the table, AddNew, fields set by
// name, Update.
Result RecordsetPath(const std::function<Connection()>& connect, int64_t rows) {
  Result result;
  result.start_kb = StatusKb("VmRSS:");
  Connection connection = connect();
  auto start = std::chrono::steady_clock::now();
  // The transaction is opened before the recordset and committed only after it is closed, so every
  // added row belongs to one transaction.
  connection.BeginTrans();
  Recordset rs;
  // NR = -1 selects no row of the fresh table. The recordset therefore opens empty but with the
  // table's columns, ready for AddNew.
  rs.Open("SELECT * FROM orvo_bench_rohdaten WHERE NR = -1", connection, adOpenKeyset,
          adLockOptimistic);
  for (int64_t i = 0; i < rows; ++i) {
    RawRow row = MakeRow(i);
    rs.AddNew();
    rs.Fields("DateiNr").SetValue(Variant(row.datei_nr));
    rs.Fields("SatzNr").SetValue(Variant(row.satz_nr));
    rs.Fields("TM").SetValue(Variant(row.tm));
    for (int k = 0; k < 8; ++k) rs.Fields(kValueColumns[k]).SetValue(Variant(row.values[k]));
    rs.Update();
    // Records the resident memory after each quarter of the rows.
    Sample(result, i, rows);
  }
  // What a recordset keeps of its added rows must still serve: the count, the key of the
  // last row and a visit to the first.
  int32_t count = rs.RecordCount();
  // This is read from the current row after the last Update. The check below needs it to be
  // non-Null, which shows that the recordset picked up the counter the engine assigned.
  Variant last_key = rs.Fields("NR").Value();
  rs.MoveFirst();
  Variant first_tm = rs.Fields("TM").Value();
  rs.Close();
  connection.CommitTrans();
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  result.peak_kb = StatusKb("VmHWM:");
  // The check passes only when all of these hold: the count equals rows, the first row's TM equals
  // MakeRow(0).tm (1600000000), and the last key is not Null.
  result.ok = count == rows && first_tm == Variant(MakeRow(0).tm) && !last_key.IsNull();
  if (!result.ok) std::fprintf(stderr, "recordset check failed (count %d)\n", count);
  return result;
}

}  // namespace

int RunSqliteInsert(int64_t rows, int repeats) {
  fs::TempFolder folder;
  Result bare, recordset;
  for (int run = 0; run < repeats; ++run) {
    // Each run gets its own pair of files so that it inserts into an empty table; run 1 uses
    // bare1.mdb and recordset1.mdb.
    std::string bare_file = folder / ("bare" + std::to_string(run) + ".mdb");
    std::string recordset_file = folder / ("recordset" + std::to_string(run) + ".mdb");
    CreateSqliteRawTable(bare_file);
    CreateSqliteRawTable(recordset_file);
    Result b = InChild([&] { return BareSqliteInsert(bare_file, rows); });
    Result r = InChild([&] {
      return RecordsetPath(
          [&] {
            Connection connection;
            connection.SetProvider(kJetProvider);
            connection.SetProperty("Data Source", Variant(recordset_file));
            connection.Open();
            return connection;
          },
          rows);
    });
    // One failed run of either path ends the benchmark with 1 before anything is printed.
    if (!b.ok || !r.ok) return 1;
    // The default Result has ok false, so the first good run is taken as it is.
    bare = Best(bare, b);
    recordset = Best(recordset, r);
  }
  std::printf("%lld rows inserted, one transaction each, best of %d runs\n",
              static_cast<long long>(rows), repeats);
  Print("bare SQLite statement", bare, rows);
  Print("Recordset AddNew/Update", recordset, rows);
  // A value above 1 means the recordset was slower; 6.0 s over 2.0 s prints 3.00.
  std::printf("time ratio recordset / bare: %.2f\n", recordset.seconds / bare.seconds);
  std::printf("peak memory growth: bare %.1f MB, recordset %.1f MB\n",
              (bare.peak_kb - bare.start_kb) / 1024.0,
              (recordset.peak_kb - recordset.start_kb) / 1024.0);
  return 0;
}

int RunOdbcInsert(const std::string& connection_text, int64_t rows) {
  auto connect = [&] {
    Connection connection;
    connection.SetProvider("MSDASQL");
    connection.SetCursorLocation(adUseClient);
    connection.Open(connection_text);
    return connection;
  };
  Connection setup = connect();
  setup.Execute("DROP TABLE IF EXISTS orvo_bench_rohdaten");
  // This table is made in the server's own DDL (INT, AUTO_INCREMENT), not in the Jet DDL the
  // SQLite path uses.
  setup.Execute(
      "CREATE TABLE orvo_bench_rohdaten (NR INT AUTO_INCREMENT PRIMARY KEY, DateiNr INT, SatzNr "
      "INT, TM INT" +
      ValueColumnsDdl("DOUBLE") + ")");
  Result recordset = InChild([&] { return RecordsetPath(connect, rows); });
  // The table is dropped before the result is checked, so a failed run removes it too.
  setup.Execute("DROP TABLE orvo_bench_rohdaten");
  if (!recordset.ok) return 1;
  std::printf("%lld rows over ODBC, one transaction\n", static_cast<long long>(rows));
  Print("Recordset AddNew/Update", recordset, rows);
  return 0;
}

}  // namespace platform::db::bench
