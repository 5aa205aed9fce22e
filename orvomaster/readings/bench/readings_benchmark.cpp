// Times the readings of one input over many raw rows, each against a bare baseline measured in
// the same run: the raw series into the work grid (RB6_WerteAus_tbTolv) against reading the
// same rows through the database layer; the readings-table import into SQLite
// (ZaehlerstaendeAusRohdatenImportierenEingangV2) against bare prepared inserts in one
// transaction; and, when the private MariaDB server is set up (scripts/mariadb env), the
// portal import (LumioZaehlerstaendeAusRohdatenImportierenEingangV2) against bare INSERTs of
// 1000 rows. Prints rows per second and each ratio.
//
// Each path and its baseline run in turns, several rounds, each round into an empty target
// (a new work grid, emptied tables, new files); the figures are the medians of the rounds.
// The first round also stands alone: it runs on a heap that has not yet held the rows, which
// the program, running for hours, meets once.
//
//   readings_benchmark [--rows N] [--rounds N]

#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/foundation/number_text.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/portal_readings_import.h"
#include "orvomaster/readings/raw_series.h"
#include "orvomaster/readings/readings_table_import.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ui/application.h"
#include "platform/vb/convert.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::vb::Variant;
namespace db = platform::db;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void Print(const char* what, int rows, double seconds, double bare_seconds) {
  std::printf("  %-34s %8.3f s  %9.0f rows/s   bare %8.3f s  %9.0f rows/s   ratio %.2f\n", what,
              seconds, rows / seconds, bare_seconds, rows / bare_seconds, seconds / bare_seconds);
}

// The timings of one path and its baseline, one pair a round.
struct Rounds {
  std::vector<double> path;
  std::vector<double> bare;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The medians of the rounds, and with more than one round the first round alone.
void PrintRounds(const char* what, int rows, const Rounds& rounds) {
  Print(what, rows, Median(rounds.path), Median(rounds.bare));
  if (rounds.path.size() > 1) Print("    first round", rows, rounds.path[0], rounds.bare[0]);
}

// The raw rows of input 1 as the importers read them, through the database layer.
std::vector<std::pair<int32_t, double>> BareRead(int32_t after) {
  std::vector<std::pair<int32_t, double>> rows;
  db::Recordset rs = orvo::rohdaten.Execute("SELECT TM, E001 FROM T7 WHERE DateiNr = 0 AND TM > " +
                                            std::to_string(after) + " ORDER BY TM");
  for (; !rs.Eof(); rs.MoveNext()) {
    rows.emplace_back(platform::vb::CLng(rs.Fields(0).Value()),
                      platform::vb::CDbl(rs.Fields(1).Value()));
  }
  return rows;
}

// The same rows into a fresh SQLite file of the readings layout, one prepared insert a row, in
// one transaction, or with a commit after every `commit_every` rows as the import commits.
double BareSqliteInserts(const std::string& path,
                         const std::vector<std::pair<int32_t, double>>& rows, int commit_every) {
  sqlite3* handle = nullptr;
  sqlite3_open(path.c_str(), &handle);
  sqlite3_exec(handle,
               "CREATE TABLE zaehlerstaende (lznr INTEGER, tm INTEGER, DT TEXT, ta INTEGER, "
               "idx INTEGER, zstand DOUBLE, impulse DOUBLE)",
               nullptr, nullptr, nullptr);
  const auto start = Clock::now();
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(handle,
                     "INSERT INTO zaehlerstaende (lznr, tm, DT, ta, zstand, impulse) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  double sum = 0;
  int pending = 0;
  for (const auto& [tm, value] : rows) {
    if (commit_every > 0 && pending == commit_every) {
      sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
      pending = 0;
    }
    ++pending;
    sum += value;
    sqlite3_bind_int(insert, 1, 11);
    sqlite3_bind_int(insert, 2, tm - 3600);
    sqlite3_bind_text(insert, 3, "01.01.2026 00:00:00", -1, SQLITE_STATIC);
    sqlite3_bind_int(insert, 4, 1);
    sqlite3_bind_double(insert, 5, sum);
    sqlite3_bind_double(insert, 6, value);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
  const double seconds = Seconds(Clock::now() - start);
  sqlite3_close(handle);
  return seconds;
}

// The same rows into a portal readings table on the server as INSERTs of 1000 rows each.
double BareServerInserts(db::Connection& server,
                         const std::vector<std::pair<int32_t, double>>& rows) {
  server.Execute("DROP TABLE IF EXISTS bare_readings");
  server.Execute(
      "CREATE TABLE bare_readings (meter_id INT, index_id INT, tm INT, value DOUBLE, "
      "UNIQUE KEY one_tm (meter_id, tm))");
  const auto start = Clock::now();
  double sum = 0;
  std::string sql;
  int in_batch = 0;
  for (const auto& [tm, value] : rows) {
    sum += value;
    sql += (in_batch == 0 ? "INSERT INTO bare_readings (meter_id, index_id, tm, value) VALUES "
                          : ", ");
    sql += "(701, 1, " + std::to_string(tm - 3600) + ", " + orvo::ZahlInSQLText(Variant(sum)) + ")";
    if (++in_batch == 1000) {
      server.Execute(sql);
      sql.clear();
      in_batch = 0;
    }
  }
  if (in_batch > 0) server.Execute(sql);
  return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  auto app = platform::ui::StartApplication(argc, argv);
  int rows = 150000;
  int rounds = 5;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--rows") == 0) rows = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
  }

  orvo::ReadingsBasis b;
  b.record.Eing[1].lznr = 11;
  b.record.Eing[1].Tarif = 1;
  b.record.Eing[1].Zname = "Z11";
  b.Basis({"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR) VALUES (11, 'T7', 1)"});
  orvo::ReadingsBasis::Readings({"INSERT INTO zaehler (lznr) VALUES (11)"});
  const int32_t t0 = orvo::ReadingsBasis::At("01.01.2022 00:00:00");
  b.RawSeries(t0, 900, rows, "1");
  std::printf("%d raw rows of one input, medians of %d rounds\n", rows, rounds);

  // The raw series into a new work grid, against the bare read.
  std::vector<std::pair<int32_t, double>> raw;
  Rounds series;
  for (int round = 0; round < rounds; ++round) {
    platform::ui::FlexGridModel grid;
    auto start = Clock::now();
    const int32_t grid_rows = platform::vb::CLng(
        orvo::RB6_WerteAus_tbTolv(orvo::rohdaten, b.record, 1, 0, 0, grid, Variant(t0 - 1)));
    series.path.push_back(Seconds(Clock::now() - start));
    start = Clock::now();
    raw = BareRead(t0 - 1);
    series.bare.push_back(Seconds(Clock::now() - start));
    if (grid_rows != rows || static_cast<int>(raw.size()) != rows) {
      std::fprintf(stderr, "raw series failed: %d rows (%s)\n", grid_rows,
                   orvo::LetzterFehler.c_str());
      return 1;
    }
  }
  PrintRounds("raw series into the work grid", rows, series);

  // The readings-table import into SQLite, against bare prepared inserts. The import commits
  // every 1000 rows, so that other programs get at the file meanwhile and a crash keeps what
  // was committed; the same commits in the bare loop show what they cost.
  Rounds table;
  Rounds table_commits;
  for (int round = 0; round < rounds; ++round) {
    orvo::ReadingsBasis::Readings({"DELETE FROM zaehlerstaende"});
    const auto start = Clock::now();
    const int32_t written = orvo::ZaehlerstaendeAusRohdatenImportierenEingangV2(
        orvo::rohdaten, orvo::ado_ZStaende, b.record, 1, 0, 0, b.label);
    const double table_time = Seconds(Clock::now() - start);
    if (written != rows) {
      std::fprintf(stderr, "readings table failed: %d rows (%s)\n", written,
                   orvo::LetzterFehler.c_str());
      return 1;
    }
    const std::string n = std::to_string(round);
    table.path.push_back(table_time);
    table.bare.push_back(BareSqliteInserts(b / ("bare" + n + ".db"), raw, 0));
    table_commits.path.push_back(table_time);
    table_commits.bare.push_back(BareSqliteInserts(b / ("bare_commits" + n + ".db"), raw, 1000));
  }
  PrintRounds("readings table (SQLite)", rows, table);
  PrintRounds("  against bare with its commits", rows, table_commits);

  // The portal import on the private server, against bare 1000-row INSERTs.
  const std::optional<db::testing::MariaDbServer> server = db::testing::TestMariaDbServer();
  if (!server) {
    std::printf("  portal readings: no MariaDB server set up (scripts/mariadb env), skipped\n");
    return 0;
  }
  db::testing::ScratchDatabase scratch(*server);
  orvo::adoExport.Close();
  orvo::adoExport = db::Connection();
  orvo::adoExport.SetCursorLocation(db::adUseClient);
  orvo::adoExport.Open(scratch.ConnectionText());
  orvo::ReadingsBasis::Portal(
      {"CREATE TABLE lumio_customers (customer_id INT, customer_db_number INT)",
       "CREATE TABLE lumio_databoxes (databox_id INT, databox_customer_id INT, "
       "databox_name VARCHAR(50))",
       "CREATE TABLE lumio_meters (meter_id INT, meter_databox_id INT, meter_io_nr INT)",
       "CREATE TABLE lumio_meter_readings_005 (meter_id INT, index_id INT, tm INT, "
       "value DOUBLE, UNIQUE KEY one_tm (meter_id, tm))",
       "INSERT INTO lumio_customers VALUES (50, 5)"});
  orvo::ReadingsBasis::PortalMeter(1, "T7", 701, 1);
  Rounds portal;
  for (int round = 0; round < rounds; ++round) {
    orvo::ReadingsBasis::Portal({"TRUNCATE TABLE lumio_meter_readings_005"});
    const auto start = Clock::now();
    const int32_t portal_rows = orvo::LumioZaehlerstaendeAusRohdatenImportierenEingangV2(
        orvo::rohdaten, orvo::adoExport, b.record, b.log_grid, 1, 0, 0, b.label);
    portal.path.push_back(Seconds(Clock::now() - start));
    if (portal_rows != rows) {
      std::fprintf(stderr, "portal readings failed: %d rows (%s)\n", portal_rows,
                   orvo::LetzterFehler.c_str());
      return 1;
    }
    portal.bare.push_back(BareServerInserts(orvo::adoExport, raw));
  }
  PrintRounds("portal readings (MariaDB)", rows, portal);
  orvo::adoExport.Close();
  return 0;
}
