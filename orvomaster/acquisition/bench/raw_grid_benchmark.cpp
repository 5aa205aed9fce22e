// Fills the export grid of a collector with 16 inputs over 18,000 quarter hours from an
// embedded raw-data database (ADO_RohdatenInGridLaden, counter part), then reads the same
// rows bare into a vector through the database layer; prints both times and their ratio.
//
//   raw_grid_benchmark [--rows N]

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "orvomaster/acquisition/raw_data_grid.h"
#include "orvomaster/database/state.h"
#include "orvomaster/database/testing/jet_connection_folder.h"
#include "orvomaster/foundation/state.h"
#include "orvomaster/foundation/tm_conversions.h"
#include "platform/db/recordset.h"
#include "platform/ui/application.h"
#include "platform/ui/flex_grid.h"
#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::vb::Variant;

// Seconds of a steady-clock interval as a double.
double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Input column names as the table uses them: 7 gives "E007", 16 gives "E016".
std::string Column(int i) {
  std::string s = std::to_string(i);
  return "E" + std::string(3 - s.size(), '0') + s;
}

}  // namespace

int main(int argc, char** argv) {
  auto app = platform::ui::StartApplication(argc, argv);
  int rows = 18000;
  // Only the exact form "--rows N" changes the row count.
  if (argc == 3 && std::strcmp(argv[1], "--rows") == 0) rows = std::atoi(argv[2]);
  constexpr int kInputs = 16;

  orvo::JetConnectionFolder folder;
  // The global raw-data connection is set here; the bare read below queries it as well.
  orvo::rohdaten = folder.Open("Rohdaten.mdb");
  std::string ddl = "CREATE TABLE Halle3 (DATEINR INTEGER, TM INTEGER";
  for (int i = 1; i <= kInputs; ++i) ddl += ", " + Column(i) + " DOUBLE";
  orvo::rohdaten.Execute(ddl + ")");
  const orvo::Tm from = orvo::DateToTm(Variant(platform::vb::DateSerial(2024, 1, 1)));
  // One transaction for all inserts keeps the setup from committing row by row.
  orvo::rohdaten.BeginTrans();
  for (int r = 1; r <= rows; ++r) {
    // Row r lies r quarter hours after from; its input i holds r*10+i+0.5, so row 2 input 3 holds
    // 23.5.
    std::string sql = "INSERT INTO Halle3 VALUES (0, " + std::to_string(from + 900 * r);
    for (int i = 1; i <= kInputs; ++i) sql += ", " + std::to_string(r * 10 + i) + ".5";
    orvo::rohdaten.Execute(sql + ")");
  }
  orvo::rohdaten.CommitTrans();
  // The Tm of the last row.
  const orvo::Tm to = from + 900 * rows;

  orvo::TolvTyp tolv;
  tolv.iername = "Halle3";
  tolv.HS_Datei[0].HS_AnzEing = kInputs;
  tolv.HS_Datei[0].HS_PosLastReadTm = to + 900;  // files 3 and 4 unread: the counter part only
  for (int i = 1; i <= kInputs; ++i) {
    // Inputs are filled from index 1; input i gets counter number i.
    tolv.Eing[static_cast<size_t>(i)].lznr = i;
    tolv.Eing[static_cast<size_t>(i)].ZNr = "Z" + std::to_string(i);
  }
  int32_t from_tm = from;
  int32_t to_tm = to;
  platform::ui::FlexGrid grid;
  const auto grid_start = Clock::now();
  const Variant result =
      orvo::ADO_RohdatenInGridLaden(tolv, grid, orvo::TmToDate(from_tm), orvo::TmToDate(to_tm));
  const double grid_time = Seconds(Clock::now() - grid_start);
  // The run fails unless the call returns -4, as this setup expects, and the grid's last row has a
  // value in column 1.
  if (result != Variant(-4) || grid.TextMatrix(rows, 1).empty()) {
    std::fprintf(stderr, "grid fill failed: %d %s\n", platform::vb::CLng(result),
                 orvo::LetzterFehler.c_str());
    return 1;
  }

  const auto bare_start = Clock::now();
  std::vector<std::vector<double>> values;
  // Rows of file 0 after from up to to, the last row, with a 449 s margin. to is widened before
  // the addition.
  platform::db::Recordset rs = orvo::rohdaten.Execute(
      "SELECT * FROM Halle3 WHERE DATEINR = 0 AND TM > " + std::to_string(from) +
      " AND TM < " + std::to_string(static_cast<int64_t>(to) + 449) + " ORDER BY TM");
  for (; !rs.Eof(); rs.MoveNext()) {
    std::vector<double>& row = values.emplace_back();
    // Every column of a row (DATEINR, TM and the 16 inputs) is read as a double.
    for (int i = 0; i < kInputs + 2; ++i) row.push_back(platform::vb::CDbl(rs.Fields(i).Value()));
  }
  const double bare_time = Seconds(Clock::now() - bare_start);

  std::printf("%d quarter hours of %d inputs\n", rows, kInputs);
  std::printf("  grid fill  %.3f s\n", grid_time);
  std::printf("  bare read  %.3f s (%zu rows)\n", bare_time, values.size());
  // Above 1 means the grid fill costs more than reading the same rows bare.
  std::printf("  ratio      %.2f\n", grid_time / bare_time);
  return 0;
}
