// Loads 1,000 meters of mixed source kinds through ADO_ZaehlerGetDaten and, on the same basis
// file, runs the lookups a load needs (meter row, tariff join, tariff-group row, place
// assignment) as bare prepared SQLite statements; prints loads per second of both and their
// ratio. build/orvomaster/masterdata/meter_load_benchmark [--meters N]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvomaster/masterdata/meter_load_ado.h"
#include "orvomaster/masterdata/testing/meter_basis.h"

namespace {

using Clock = std::chrono::steady_clock;

// Meter i takes kSources[i % 8], so the default 1,000 meters give 125 meters of each kind.
const char* const kSources[] = {"S0012",      "M-Bus", "VIRTUELL", "Z2519",
                                "CSV Import", "OMS1",  "H1",       "VBZ"};

void Seed(orvo::MeterBasis& basis, int meters) {
  // The tables are emptied first, so a run on a basis seeded before starts from the same rows.
  // Group 1 gets the two tariffs HT and NT, and input 12 is named "S0012".
  basis.Basis({"DELETE FROM ta", "DELETE FROM tagrp", "DELETE FROM tazuordnung",
               "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (1, 'Strom', 1)",
               "INSERT INTO tagrp (TAGRP_NR, TAGRP_NAME, BasisTarif) VALUES (2, 'Gas', 5)",
               "INSERT INTO ta (TA_NR, TA_NAME, TA_GRPNR, Ta_Reihenfolge) VALUES (1, 'HT', 1, 1)",
               "INSERT INTO ta (TA_NR, TA_NAME, TA_GRPNR, Ta_Reihenfolge) VALUES (2, 'NT', 1, 2)",
               "INSERT INTO IER (iernr, iername) VALUES (12, 'S0012')"});
  // The inserts for all meters are committed together.
  orvo::adobasis.BeginTrans();
  for (int i = 1; i <= meters; ++i) {
    const std::string n = std::to_string(i);
    // Every third meter belongs to group 2, Gas, and the rest to group 1, Strom.
    const std::string group = i % 3 == 0 ? "2, 'Gas'" : "1, 'Strom'";
    // Each meter gets an input number from 1 to 16, two tariff assignments (tariffs 1 and 2) and
    // one place assignment installed on 01.01.2020.
    basis.Basis(
        {"INSERT INTO Zaehler (LZNR, ZQUELLE, EINGNR, TARIFGRP, TARIFGRUPPE, TaGemessen, "
         "MBIndex, STUFE, FAKTOR, IMPULSE, ZStellen, ZNAME) VALUES (" +
             n + ", '" + kSources[i % 8] + "', " + std::to_string(i % 16 + 1) + ", " + group +
             ", 2, 1, 1, 1, 1, 6, 'Zähler " + n + "')",
         "INSERT INTO tazuordnung (zlznr, zta) VALUES (" + n + ", 1)",
         "INSERT INTO tazuordnung (zlznr, zta) VALUES (" + n + ", 2)",
         "INSERT INTO tbZaehlerPlatzZuOrdnung (lznr, EinbauDat) VALUES (" + n + ", '01.01.2020')"});
  }
  orvo::adobasis.CommitTrans();
}

double LoadsPerSecond(int meters, Clock::duration elapsed) {
  // For example, 1000 meters in 0.5 s give 2000 loads per second.
  return meters / std::chrono::duration<double>(elapsed).count();
}

// Steps a prepared statement to its end, reading every column of every row.
void StepAll(sqlite3_stmt* statement, int64_t& touched) {
  // touched adds up the byte length of each text column and the integer value of every other
  // column, so every row read counts toward the check below.
  while (sqlite3_step(statement) == SQLITE_ROW) {
    for (int c = 0; c < sqlite3_column_count(statement); ++c) {
      touched += sqlite3_column_type(statement, c) == SQLITE_TEXT
                     ? sqlite3_column_bytes(statement, c)
                     : sqlite3_column_int64(statement, c);
    }
  }
  // The reset lets the same statement be bound and stepped again for the next meter.
  sqlite3_reset(statement);
}

Clock::duration BareLookups(const std::string& file, int meters) {
  sqlite3* db = nullptr;
  // Opens the basis file that the loader used, read-only.
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  // One statement for each lookup of a load: the meter row, its tariffs in Ta_Reihenfolge order,
  // the BasisTarif of its group, and its place assignment. Each takes the LZNR as its only
  // parameter.
  const char* texts[] = {
      "SELECT * FROM Zaehler WHERE LZNR = ?",
      "SELECT tazuordnung.zlznr, ta.TA_NAME, ta.TA_EINHEIT, ta.TA_Farbe, tazuordnung.zta FROM "
      "(tazuordnung INNER JOIN ta ON tazuordnung.zta = ta.TA_NR) INNER JOIN tagrp ON "
      "ta.TA_GRPNR = tagrp.TAGRP_NR WHERE tazuordnung.zlznr = ? ORDER BY ta.Ta_Reihenfolge",
      "SELECT BasisTarif FROM TAGRP WHERE TAGRP_NR = (SELECT TARIFGRP FROM Zaehler WHERE LZNR = ?)",
      "SELECT p.EinbauDat, p.AusbauDat, p.EinbauZStand, p.AusbauZStand FROM zaehler INNER JOIN "
      "tbZaehlerPlatzZuOrdnung p ON zaehler.LZNR = p.lznr WHERE p.lznr = ?"};
  std::vector<sqlite3_stmt*> statements;
  for (const char* text : texts) {
    sqlite3_stmt* statement = nullptr;
    // Any statement that fails to prepare, for example because a table is missing, ends the run
    // with its text and SQLite's message.
    if (sqlite3_prepare_v2(db, text, -1, &statement, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "%s: %s\n", text, sqlite3_errmsg(db));
      std::exit(1);
    }
    statements.push_back(statement);
  }
  int64_t touched = 0;
  // The clock starts after preparing, so only binding and stepping are timed.
  const Clock::time_point start = Clock::now();
  for (int i = 1; i <= meters; ++i) {
    for (sqlite3_stmt* statement : statements) {
      sqlite3_bind_int(statement, 1, i);
      StepAll(statement, touched);
    }
  }
  const Clock::duration elapsed = Clock::now() - start;
  for (sqlite3_stmt* statement : statements) sqlite3_finalize(statement);
  sqlite3_close(db);
  // When the sum is 0, no row was read; the warning is printed and the time is still returned.
  if (touched == 0) std::fprintf(stderr, "no rows read\n");
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  int meters = 1000;
  // i + 1 < argc ensures that "--meters" has a value after it. atoi gives 0 for a value that is
  // not a number.
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--meters") == 0) meters = std::atoi(argv[i + 1]);
  }
  orvo::MeterBasis basis;
  orvo::DatenPath = ".\\Daten\\";
  Seed(basis, meters);

  orvo::ZaehlerTyp meter;
  int failed = 0;
  const Clock::time_point start = Clock::now();
  for (int i = 1; i <= meters; ++i) {
    // The same ZaehlerTyp is filled by every load, and any nonzero return counts as a failed load.
    if (orvo::ADO_ZaehlerGetDaten(orvo::adobasis, platform::vb::Variant(i), meter) != 0) ++failed;
  }
  const Clock::duration loads = Clock::now() - start;
  const Clock::duration bare = BareLookups(basis.BasisFile(), meters);

  const double loader = LoadsPerSecond(meters, loads);
  const double direct = LoadsPerSecond(meters, bare);
  std::printf("%d meters (%d failed)\n", meters, failed);
  std::printf("ADO_ZaehlerGetDaten: %.0f loads per second (%.3f s)\n", loader,
              std::chrono::duration<double>(loads).count());
  std::printf("bare prepared SQLite lookups: %.0f per second (%.3f s)\n", direct,
              std::chrono::duration<double>(bare).count());
  // A ratio above 1 means the bare lookups were faster; for example, 8000 against 2000 per second
  // prints 4.00.
  std::printf("ratio: %.2f\n", direct / loader);
  // The run ends with 1 when any load failed.
  return failed == 0 ? 0 : 1;
}
