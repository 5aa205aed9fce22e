// Not a test: one pass of a portal formula meter on the private MariaDB server (scripts/mariadb
// env): 5000 quarter hours of 9 counter parts read, evaluated and saved. Prints the evaluation
// time, the database time of the same run (the parts' reads and the save) and their ratio.
#include <QtWidgets/QApplication>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "orvomaster/database/state.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/portal/formula_meter_readings.h"
#include "orvomaster/portal/testing/portal_schema.h"
#include "orvomaster/virtualmeters/portal_formula_computation.h"
#include "platform/db/ado_enums.h"
#include "platform/db/recordset.h"
#include "platform/db/testing/mariadb_test_database.h"
#include "platform/ui/flex_grid.h"

using Clock = std::chrono::steady_clock;

namespace {

// Duration from `from` to `to` in seconds as a double; steady_clock is monotonic, so later points
// give non-negative values.
double Seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

}  // namespace

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, because the platform plugin is chosen there;
  // offscreen lets the FlexGrid widget exist without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // Without a reachable server the run prints how to provide one and exits with 1 before touching
  // any database.
  const auto server = platform::db::testing::TestMariaDbServer();
  if (!server) {
    std::fprintf(stderr, "no server: run eval \"$(scripts/mariadb env)\" first\n");
    return 1;
  }
  platform::db::testing::ScratchDatabase database(*server);
  using namespace orvo;
  adoExport.SetCursorLocation(platform::db::adUseClient);
  adoExport.Open(database.ConnectionText());
  // The schema must be loaded before the inserts below, which write into lumio_meter_readings_001.
  orvo::testing::LoadPortalSchema(adoExport);
  // "001" matches the _001 table suffix and the "001" handed to the save call.
  MandantNr = "001";
  constexpr int32_t kParts = 9;
  constexpr int32_t kSlots = 5000;
  // 1699999200 = 900 x 1888888, so every timestamp kStart + 900 x s lies on a quarter-hour
  // boundary.
  constexpr int32_t kStart = 1699999200;
  std::string formula;
  platform::ui::FlexGrid parts;
  parts.SetRows(kParts + 1);
  parts.SetCols(8);
  // Row 0 is the header row; column 7, headed meter_z_nr, holds the formula name of each part in
  // rows 1 to kParts.
  parts.SetTextMatrix(0, 7, "meter_z_nr");
  for (int32_t k = 1; k <= kParts; ++k) {
    // k never reaches 10 here, so the names are Z01 to Z09.
    const std::string z = (k < 10 ? "Z0" : "Z") + std::to_string(k);
    // Odd k after the first adds "+" and even k adds "-", giving
    // Z01-Z02+Z03*1.5-Z04+Z05-Z06+Z07-Z08+Z09.
    formula += (k == 1 ? "" : k % 2 ? "+" : "-") + z + (k == 3 ? "*1.5" : "");
    // Part ids run 101 to 109 and go into column 0 of the grid and into the inserted rows.
    const int32_t id = 100 + k;
    parts.SetTextMatrix(k, 0, std::to_string(id));
    parts.SetTextMatrix(k, 2, "1");
    parts.SetTextMatrix(k, 3, "1");
    parts.SetTextMatrix(k, 4, "0");
    parts.SetTextMatrix(k, 6, "1");
    parts.SetTextMatrix(k, 7, z);
    std::string sql = "INSERT INTO lumio_meter_readings_001 VALUES ";
    // s runs 0..kSlots inclusive, so each part gets 5001 rows 900 s apart in one statement; for k
    // = 3, s = 2 the value is 3000 + 2 x 4 = 3008.
    for (int32_t s = 0; s <= kSlots; ++s) {
      sql += (s ? ", (" : "(") + std::to_string(id) + ", 1, " + std::to_string(kStart + 900 * s) +
             ", " + std::to_string(1000 * k + s * (k + 1)) + ")";
    }
    adoExport.Execute(sql);
  }
  ScriptControl script;
  FormelTabelle table;
  std::vector<std::string> names;
  std::string step;
  const auto t0 = Clock::now();
  // t0 to t1 times only the reading of all parts for kStart .. kStart + 900 x kSlots into `table`
  // and `names`.
  FormelTabelleFuellen(adoExport, parts, kStart, kStart + 900 * kSlots, table, names, step, true);
  const auto t1 = Clock::now();
  int32_t error_tm = 0;
  std::string error;
  // t1 to t2 times the evaluation of the formula over the filled table; error_tm and error receive
  // any failure, which is not checked.
  FormelTabelleAuswerten(script, formula, names, table, error_tm, error);
  const auto t2 = Clock::now();
  const int32_t saved =
      Lumio_Meter_Formelzaehler_Speichern(adoExport, "001", 500, 0, 0, table, 1, 1);
  const auto t3 = Clock::now();
  const double evaluation = Seconds(t1, t2);
  // Database time sums the read and the save around the evaluation, so the ratio compares
  // evaluation alone against all database work.
  const double db = Seconds(t0, t1) + Seconds(t2, t3);
  std::printf("slots %d, parts %d, saved rows up to %d\n", kSlots, kParts, saved);
  std::printf("evaluation %.4f s, database %.4f s (read %.4f s, save %.4f s), ratio %.3f\n",
              evaluation, db, Seconds(t0, t1), Seconds(t2, t3), evaluation / db);
  adoExport.Close();
  return 0;
}
