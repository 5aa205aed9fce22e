#pragma once

#include <cstdint>
#include <string>

#include "platform/db/bench/measure.h"

// The raw-data-like table of the recordset benchmarks: DateiNr, SatzNr, TM and eight values
// E001..E008, with the NR counter as key, as the program stores its device records.
namespace platform::db::bench {

extern const char* const kValueColumns[8];

// One raw record.
struct RawRow {
  int32_t datei_nr;
  int32_t satz_nr;
  int32_t tm;
  double values[8];
};

// The record numbered `i` (from 0).
RawRow MakeRow(int64_t i);

// ", E001 <type>, ..., E008 <type>" for a CREATE TABLE.
std::string ValueColumnsDdl(const char* type);

// Creates the SQLite file `path` with the empty table orvo_bench_rohdaten, made by the same
// Jet DDL as the program makes its raw tables.
void CreateSqliteRawTable(const std::string& path);

// Inserts `rows` records into the table of `path` with a bare prepared SQLite statement in
// one transaction, and measures it.
Result BareSqliteInsert(const std::string& path, int64_t rows);

}  // namespace platform::db::bench
