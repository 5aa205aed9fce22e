// Times the M-Bus index-list transfer (MBus_RB_DateienIntblZaehlerstaendeUebertragen) of one
// counter file into an empty zaehlerstaende on SQLite against bare prepared inserts of the
// same rows in one transaction, in the same run; also against the bare inserts committed every
// 1000 rows, as the transfer commits. Prints the rates and the ratios (medians of the rounds).
//
//   mbus_index_transfer_benchmark [--records N] [--rounds N]

#include <sqlite3.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "orvomaster/counterfiles/rb6_file.h"
#include "orvomaster/counterfiles/rb6_record.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/readings/mbus_index_transfer.h"
#include "orvomaster/readings/testing/readings_basis.h"
#include "platform/fs/path_map.h"
#include "platform/ui/application.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Takes the vector by value so sorting leaves the caller's timings untouched. It needs at least
// one value.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  // An even count averages the two middle values: {1, 2, 3, 4} gives 2.5.
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The counter file of meter 17, index 2: `records` readings 900 s apart from record 10 on.
std::vector<orvo::RB6Satz> WriteCounterFile(int records, int32_t t0) {
  std::vector<orvo::RB6Satz> satz;
  // Values are 1000 + 3k + k%5, so k = 0 to 5 gives 1000, 1004, 1008, 1012, 1016, 1015: rising
  // increments with a drop every fifth record.
  for (int k = 0; k < records; ++k) satz.push_back({t0 + 900 * k, 1000.0 + 3 * k + (k % 5)});
  orvo::RB6Header header;
  header.Kennung = {1, 1.0};
  // Records are numbered from 1, so the reading k sits at record kRb6ErsteDatenPos + k, and last
  // is the record number of the final reading.
  const int64_t last = orvo::kRb6ErsteDatenPos - 1 + records;
  header.Letzter = {satz.back().Tm, static_cast<double>(last)};
  header.Kapazitaet = {static_cast<int32_t>(last + 100), 0.0};
  header.Erster = satz.front();
  std::string bytes = orvo::EncodeRb6Header(header);
  // Extends the encoded header with zeros to exactly `last` records. The loop below then
  // overwrites each reading's slot at the zero-based offset (record number − 1) × kRb6SatzLaenge.
  bytes.resize(static_cast<size_t>(last) * orvo::kRb6SatzLaenge, '\0');
  for (size_t k = 0; k < satz.size(); ++k) {
    bytes.replace((orvo::kRb6ErsteDatenPos - 1 + k) * orvo::kRb6SatzLaenge, orvo::kRb6SatzLaenge,
                  orvo::EncodeRb6Satz(satz[k]));
  }
  const std::filesystem::path file =
      platform::fs::ResolvePath(orvo::RB6_DateiName(orvo::DBPath, 17, 2));
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
  return satz;
}

// The same rows as the transfer writes (Tm an hour back, the date as a day count, increments
// and their differences) with one prepared statement; committed every `commit_every` rows, or
// once for 0.
double BareInserts(const std::string& path, const std::vector<orvo::RB6Satz>& satz,
                   int commit_every) {
  sqlite3* handle = nullptr;
  sqlite3_open(path.c_str(), &handle);
  sqlite3_exec(handle,
               "CREATE TABLE zaehlerstaende (lznr INTEGER, tm INTEGER, DT TEXT, ta INTEGER, "
               "idx INTEGER, zstand DOUBLE, impulse DOUBLE)",
               nullptr, nullptr, nullptr);
  // The clock starts after the table is created, so only BEGIN, inserts and commits are timed.
  const auto start = Clock::now();
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(handle,
                     "INSERT INTO zaehlerstaende (lznr, tm, DT, idx, zstand, impulse) "
                     "VALUES (?, ?, ?, ?, ?, ?)",
                     -1, &insert, nullptr);
  double previous = 0;
  double increment = 0;
  int pending = 0;
  for (const orvo::RB6Satz& s : satz) {
    // The check runs before each insert, so with 1000 a commit follows rows 1000, 2000 and so on;
    // the final COMMIT covers the rest.
    if (commit_every > 0 && pending == commit_every) {
      sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
      sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
      pending = 0;
    }
    ++pending;
    const int32_t tm = s.Tm - 3600;
    // The first row gets the full value because previous starts at 0. For 1000 and then 1004,
    // zstand is 1000 and 4, and impulse is 1000 and then −996; the next row gets impulse 0.
    const double zstand = s.Wert - previous;
    sqlite3_bind_int(insert, 1, 17);
    sqlite3_bind_int(insert, 2, tm);
    // Converts Unix seconds to the day count in which 25569 is 1 January 1970, bound as a double
    // into the DT column.
    sqlite3_bind_double(insert, 3, tm / 86400.0 + 25569.0);
    sqlite3_bind_int(insert, 4, 2);
    sqlite3_bind_double(insert, 5, zstand);
    sqlite3_bind_double(insert, 6, zstand - increment);
    sqlite3_step(insert);
    sqlite3_reset(insert);
    increment = zstand;
    previous = s.Wert;
  }
  sqlite3_finalize(insert);
  sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
  const double seconds = Seconds(Clock::now() - start);
  sqlite3_close(handle);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  int records = 100000;
  int rounds = 3;
  // Arguments are read in pairs. A trailing flag without a value is ignored, and atoi turns a
  // non-number into 0.
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--records") == 0) records = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::atoi(argv[i + 1]);
  }
  auto app = platform::ui::StartApplication(argc, argv);
  orvo::ReadingsBasis b;
  // Registers meter 17, index 2 in MB_IndexListe, matching the counter file written below.
  orvo::adobasis.Execute(
      "INSERT INTO MB_IndexListe (Lznr, MBIndex, Einheit, Anzeigen) VALUES (17, 2, 'kWh', 1)");
  const int32_t t0 = orvo::ReadingsBasis::At("01.01.2022 00:00:00");
  const std::vector<orvo::RB6Satz> satz = WriteCounterFile(records, t0);
  std::printf(
      "M-Bus index-list transfer of %d records into zaehlerstaende on SQLite, medians "
      "of %d rounds\n",
      records, rounds);
  std::vector<double> path, bare, bare_commits;
  for (int r = 0; r < rounds; ++r) {
    // Each round empties zaehlerstaende, while the counter file stays the same.
    orvo::ReadingsBasis::Readings({"DELETE FROM zaehlerstaende"});
    orvo::PlainStatusLabel label;
    const auto start = Clock::now();
    orvo::MBus_RB_DateienIntblZaehlerstaendeUebertragen(orvo::rohdaten, orvo::ado_ZStaende, label);
    path.push_back(Seconds(Clock::now() - start));
    const std::string count =
        orvo::RawRows(orvo::ado_ZStaende, "SELECT Count(*) FROM zaehlerstaende")[0];
    // A row count other than `records` aborts before any timing is printed.
    if (count != std::to_string(records)) {
      std::fprintf(stderr, "transfer failed: %s rows (%s)\n", count.c_str(),
                   orvo::LetzterFehler.c_str());
      return 1;
    }
    const std::string n = std::to_string(r);
    // The bare runs get a new file per round and per mode, so each starts on an empty table.
    bare.push_back(BareInserts(b / ("bare" + n + ".db"), satz, 0));
    bare_commits.push_back(BareInserts(b / ("bare_commits" + n + ".db"), satz, 1000));
  }
  // Each ratio divides the transfer's median by a baseline's median, so 3.00 means the transfer
  // took three times as long.
  const double p = Median(path), q = Median(bare), c = Median(bare_commits);
  std::printf("  transfer                  %8.3f s  %9.0f rows/s\n", p, records / p);
  std::printf("  bare, one transaction     %8.3f s  %9.0f rows/s   ratio %.2f (target 3)\n", q,
              records / q, p / q);
  std::printf("  bare, commit every 1000   %8.3f s  %9.0f rows/s   ratio %.2f\n", c, records / c,
              p / c);
  return 0;
}
