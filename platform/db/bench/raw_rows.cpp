/*
 * Provides the raw records both benchmark paths insert, the table that holds them, and the bare
 * SQLite insert loop. MakeRow derives every field from the row number alone. Because of this,
 * separate runs and separate paths write the same values, and a later read can compare checksums.
 */
#include "platform/db/bench/raw_rows.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>

#include "platform/db/sqlite_backend.h"

namespace platform::db::bench {

const char* const kValueColumns[8] = {"E001", "E002", "E003", "E004",
                                      "E005", "E006", "E007", "E008"};

RawRow MakeRow(int64_t i) {
  RawRow row;
  // For example, i = 13 gives datei_nr 1, satz_nr 14, tm 1600011700 and values[k] = 6.5 + k.
  row.datei_nr = static_cast<int32_t>(i % 12);
  row.satz_nr = static_cast<int32_t>(i + 1);
  row.tm = static_cast<int32_t>(1600000000 + i * 900);
  for (int k = 0; k < 8; ++k) row.values[k] = static_cast<double>(i) * 0.5 + k;
  return row;
}

std::string ValueColumnsDdl(const char* type) {
  std::string ddl;
  for (const char* column : kValueColumns) ddl += std::string(", ") + column + " " + type;
  return ddl;
}

void CreateSqliteRawTable(const std::string& path) {
  // The create flag makes a new file where none exists.
  auto session = OpenSqliteSession(path, /*create=*/true);
  session
      ->Prepare("CREATE TABLE orvo_bench_rohdaten (NR COUNTER, DateiNr LONG, SatzNr LONG, TM LONG" +
                    ValueColumnsDdl("DOUBLE") + ")",
                SqlDialect::kProgramAdo)
      ->Execute();
}

Result BareSqliteInsert(const std::string& path, int64_t rows) {
  Result result;
  result.start_kb = StatusKb("VmRSS:");
  sqlite3* db = nullptr;
  // An empty Result has ok false, which the caller treats as a failed run.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return {};
  auto start = std::chrono::steady_clock::now();
  // One explicit transaction around the whole loop. Without it, SQLite would commit each row on
  // its own.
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
    // Reset makes the statement runnable again. The bindings stay in place and are overwritten by
    // the next row.
    sqlite3_reset(insert);
    Sample(result, i, rows);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  result.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  sqlite3_close(db);
  // The peak is read after the database is closed, so it covers everything the insert used.
  result.peak_kb = StatusKb("VmHWM:");
  result.ok = true;
  return result;
}

}  // namespace platform::db::bench
