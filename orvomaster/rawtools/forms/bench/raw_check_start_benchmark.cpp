// Measures the Start pass of the raw-data check form (the completeness of every listed
// collector, without yielding) over 50 collectors with a year of quarter hours each (1.75
// million rows on SQLite), against a bare SQLite statement per collector that groups the same
// rows by day. Prints both times and their ratio.
//
//   raw_check_start_benchmark [--collectors N]
#include <sqlite3.h>

#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvomaster/acquisition/testing/raw_record_table.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/testing/mandant_start_folder.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/rawtools/forms/bench/bench_support.h"
#include "orvomaster/rawtools/forms/raw_check_form.h"
#include "platform/db/sqlite_backend.h"
#include "platform/ui/application.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/dates.h"

namespace orvo {
namespace {

namespace db = platform::db;
using bench::Clock;
using bench::kStart;
using bench::Seconds;

constexpr int32_t kZeilen = 366 * 96;  // the quarter hours of 2024

std::string Name(int i) {
  char name[16];
  std::snprintf(name, sizeof(name), "S%04d", i + 1);
  return name;
}

// A year of quarter hours into `tabelle` through SQLite itself, every 500th missing.
bool Fuellen(sqlite3* datei, const std::string& tabelle) {
  sqlite3_exec(datei, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  const std::string sql = "INSERT INTO " + tabelle +
                          " (TM, DateiNr, SatzNr, MEZ, E001, E002) VALUES (?, 0, ?, 2, ?, 0)";
  if (sqlite3_prepare_v2(datei, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) return false;
  for (int n = 0; n < kZeilen; ++n) {
    if (n % 500 == 250) continue;
    sqlite3_bind_int(st, 1, kStart + 900 * n);
    sqlite3_bind_int(st, 2, n + 1);
    sqlite3_bind_double(st, 3, n * 0.25);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return sqlite3_exec(datei, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The bare grouping of one collector's rows by day; the number of days below 96 rows. The day
// is taken in one division, (tm + 450) / 86400, which for a Tm from 0 on equals the quarter
// hour rounded and then cut to whole days, and is the cheapest form for the engine.
int BlankeGruppierung(sqlite3* datei, const std::string& tabelle, int32_t bis) {
  const std::string sql =
      "SELECT (tm + 450) / 86400 AS d, COUNT(*) "
      "FROM " +
      tabelle + " WHERE DateiNr = 0 AND tm >= " + std::to_string(kStart) + " AND tm < " +
      std::to_string(bis) + " GROUP BY d";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(datei, sql.c_str(), -1, &st, nullptr);
  int unvollstaendig = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    if (sqlite3_column_int(st, 1) < 96) ++unvollstaendig;
  }
  sqlite3_finalize(st);
  return unvollstaendig;
}

int Lauf(int sammler) {
  MandantStartFolder folder;
  // Today is 01.01.2025: the pass ends at the start of 31.12.2024.
  platform::vb::SetClockForTesting([] {
    int32_t tm = kStart + 366 * 86400 + 43200;
    return TmToDateTage(tm);
  });
  const std::string file = folder / "Rohdaten.mdb";
  db::OpenSqliteSession(file, /*create=*/true);
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
  for (int i = 0; i < sammler; ++i) testing::CreateRawTable(Name(i), 2, false);
  rohdaten.Close();
  sqlite3* datei = nullptr;
  sqlite3_open(file.c_str(), &datei);
  for (int i = 0; i < sammler; ++i) {
    if (!Fuellen(datei, Name(i))) {
      std::fprintf(stderr, "fill failed: %s\n", sqlite3_errmsg(datei));
      return 1;
    }
  }
  rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);

  // Both runs find the file's pages in memory: one untimed grouping reads them first.
  const int32_t bis = kStart + 365 * 86400;
  for (int i = 0; i < sammler; ++i) BlankeGruppierung(datei, Name(i), bis);

  frmRohdatenPruefen form;
  form.Text1[1]->setText("2024");
  form.ListGrid->SetCols(5);
  form.ListGrid->SetRows(sammler + 1);
  for (int i = 0; i < sammler; ++i) form.ListGrid->SetTextMatrix(i + 1, 1, Name(i));
  const Clock::time_point start = Clock::now();
  form.cmdStartPruefung_Click();
  const double pass = Seconds(start);
  const int tageLetzter = form.MSFlexGrid1->Rows() - 1;

  const Clock::time_point blankStart = Clock::now();
  int tageBlank = 0;
  for (int i = 0; i < sammler; ++i) tageBlank = BlankeGruppierung(datei, Name(i), bis);
  const double blank = Seconds(blankStart);
  sqlite3_close(datei);
  platform::vb::SetClockForTesting(nullptr);
  if (tageLetzter != tageBlank) {
    std::fprintf(stderr, "days of the last collector: pass %d, bare %d\n", tageLetzter, tageBlank);
    return 1;
  }
  std::printf("%d collectors, %d rows each (%d in all), %d incomplete days each\n", sammler,
              kZeilen - kZeilen / 500, sammler * (kZeilen - kZeilen / 500), tageBlank);
  std::printf("  Start pass:          %8.3f s\n", pass);
  std::printf("  bare SQLite GROUP BY:%8.3f s\n", blank);
  std::printf("  ratio: %.2f (target: within 1.5)\n", pass / blank);
  ResetDatabaseState();
  return 0;
}

}  // namespace
}  // namespace orvo

int main(int argc, char** argv) {
  const int sammler = orvo::bench::ZahlOption(argc, argv, "--collectors", 50);
  auto app = platform::ui::StartApplication(argc, argv);
  return orvo::Lauf(sammler);
}
