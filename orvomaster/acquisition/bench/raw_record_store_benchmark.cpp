// Measures the raw record store as a readout drives it: 10,000 record lines stored through
// ADO_RohdatensatzSpeichern with the duplicate test on, into a recordset that holds 10,000
// rows, then into one that holds 200,000 (a readout's recordset may hold a whole memory
// file). Prints the time per record of each and their ratio; a ratio near 1 means the
// duplicate test does not grow with the rows held. For comparison it times a few lookups of
// the same Tm by a condition that Find checks row by row.
//
//   raw_record_store_benchmark [--lines N] [--small N] [--large N]
//
// SQLite in a temporary folder; each run stores inside one transaction, so that the disk's
// flushes do not hide the store's own cost.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orvomaster/acquisition/raw_record_store.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/error.h"

namespace orvo {
namespace {

namespace db = platform::db;
using Clock = std::chrono::steady_clock;

constexpr int kInputs = 16;
constexpr int32_t kFirstTm = 1000000000;  // 09.09.2001, well before the PC clock

double Seconds(Clock::time_point since) {
  return std::chrono::duration<double>(Clock::now() - since).count();
}

// A record line as a logger readout builds it: record number, Tm and the input values.
std::string Line(int32_t satz_nr, int32_t tm) {
  std::string line = std::to_string(satz_nr) + ";" + std::to_string(tm);
  for (int i = 1; i <= kInputs; ++i) line += ";" + std::to_string(satz_nr % 1000 + i);
  return line + ";";
}

TolvTyp Logger() {
  TolvTyp record;
  record.iername = "T1";
  record.KNOTENADR = "0001";
  record.IERTyp = "Tolv";
  record.AnzEing = kInputs;
  TolvHSDatei& h = record.HS_Datei[0];
  h.HS_SpalteSpPlatzNr = 0;
  h.HS_SpalteTm = 1;
  h.HS_SpalteStartEing = 2;
  return record;
}

// A raw table T1 holding `held` rows of file 0, one every 900 s from kFirstTm; like the raw
// tables, only its key is indexed.
void FillTable(int64_t held) {
  rohdaten.Execute("DROP TABLE IF EXISTS T1");
  std::string ddl =
      "CREATE TABLE T1 (NR COUNTER PRIMARY KEY, TM LONG, DT DATETIME, "
      "DateiNr LONG, SatzNr LONG, MEZ LONG";
  std::string insert = "INSERT INTO T1 (TM, DateiNr, SatzNr, MEZ";
  std::string marks = "?, 0, ?, 2";
  for (int i = 1; i <= kInputs; ++i) {
    std::string column = (i < 10 ? "E00" : "E0") + std::to_string(i);
    ddl += ", " + column + " DOUBLE";
    insert += ", " + column;
    marks += ", ?";
  }
  rohdaten.Execute(ddl + ", Databox_ID LONG)");
  db::Command command;
  command.SetActiveConnection(rohdaten);
  command.SetCommandText(insert + ") VALUES (" + marks + ")");
  for (int p = 0; p < 2 + kInputs; ++p) command.AppendParameter(platform::vb::Variant(0));
  rohdaten.BeginTrans();
  for (int64_t r = 0; r < held; ++r) {
    command.SetParameter(0, platform::vb::Variant(static_cast<int32_t>(kFirstTm + r * 900)));
    command.SetParameter(1, platform::vb::Variant(static_cast<int32_t>(r + 1)));
    command.Execute();
  }
  rohdaten.CommitTrans();
}

// Seconds per record of storing `lines` new lines after `held` rows.
double StorePerRecord(int64_t held, int64_t lines) {
  FillTable(held);
  TolvTyp record = Logger();
  db::Recordset rs;
  rs.Open("SELECT * FROM T1 ORDER BY NR", rohdaten, db::adOpenKeyset, db::adLockOptimistic);
  rohdaten.BeginTrans();
  Clock::time_point start = Clock::now();
  for (int64_t i = 0; i < lines; ++i) {
    int32_t satz_nr = static_cast<int32_t>(held + i + 1);
    int32_t tm = static_cast<int32_t>(kFirstTm + (held + i) * 900);
    int32_t result = ADO_RohdatensatzSpeichern(rs, record, Line(satz_nr, tm), 0, 0, false, false,
                                               RawLineKind::kTm);
    if (result != 0) {
      std::fprintf(stderr, "store %d: %s\n", result, LetzterFehler.c_str());
      std::exit(1);
    }
  }
  double seconds = Seconds(start);
  rohdaten.CommitTrans();
  // A stored line again: the duplicate test must find it among the added rows.
  if (ADO_RohdatensatzSpeichern(rs, record, Line(1, kFirstTm + static_cast<int32_t>(held) * 900), 0,
                                0, false, false, RawLineKind::kTm) != -2) {
    std::fprintf(stderr, "the duplicate was not found\n");
    std::exit(1);
  }
  // The same lookup by a condition that Find checks row by row, for comparison.
  Clock::time_point scan = Clock::now();
  const int kScans = 20;
  for (int i = 0; i < kScans; ++i) {
    rs.MoveFirst();
    rs.Find("(TM=" + std::to_string(kFirstTm + (held + lines - 1) * 900) + ")");
  }
  std::printf("  %7lld rows held: %8.2f us per record; a row-by-row lookup takes %9.1f us\n",
              static_cast<long long>(held), seconds / lines * 1e6, Seconds(scan) / kScans * 1e6);
  rs.Close();
  return seconds / lines;
}

}  // namespace
}  // namespace orvo

int main(int argc, char** argv) {
  int64_t lines = 10000;
  int64_t small = 10000;
  int64_t large = 200000;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string arg = argv[i];
    int64_t value = std::atoll(argv[i + 1]);
    if (arg == "--lines") {
      lines = value;
    } else if (arg == "--small") {
      small = value;
    } else if (arg == "--large") {
      large = value;
    }
  }
  try {
    platform::fs::TempFolder folder;
    std::string file = folder / "Rohdaten.mdb";
    platform::db::OpenSqliteSession(file, /*create=*/true);
    orvo::rohdaten.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file);
    std::printf("%lld lines stored through ADO_RohdatensatzSpeichern (duplicate test on):\n",
                static_cast<long long>(lines));
    double a = orvo::StorePerRecord(small, lines);
    double b = orvo::StorePerRecord(large, lines);
    std::printf("ratio %lld / %lld rows held: %.2f\n", static_cast<long long>(large),
                static_cast<long long>(small), b / a);
    orvo::rohdaten.Close();
    return 0;
  } catch (const platform::vb::VbError& e) {
    std::fprintf(stderr, "error %d: %s\n", e.Number(), e.Description().c_str());
    return 1;
  }
}
