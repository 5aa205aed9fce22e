/*
 * Runs the same quarter-hour query on an embedded SQLite database opened through a Jet connection
 * string. It checks that the engine's own integer divisions give the same count, order, numbers
 * and TmRest as on the server.
 */
#include "orvomaster/acquisition/portal_peak_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_backend.h"
#include "platform/fs/testing/temp_folder.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
using platform::vb::Variant;

// A portal kept in an embedded database numbers its readings by quarter hour as the server
// does: the whole-number divisions are written in the embedded engine's dialect.
TEST(PortalPeakValuesEmbeddedTest, NumbersReadingsByTheirQuarterHour) {
  platform::fs::TempFolder folder;
  db::OpenSqliteSession(folder / "Export.mdb", /*create=*/true);
  db::Connection portal;
  portal.SetCursorLocation(db::adUseClient);
  portal.Open("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + (folder / "Export.mdb"));
  portal.Execute(
      "CREATE TABLE lumio_meter_readings_5 (meter_id INT, index_id INT, tm INT, value DOUBLE)");
  for (int tm : {1349, 1350, 2249, 2250, 4049, 4050}) {
    portal.Execute("INSERT INTO lumio_meter_readings_5 VALUES (7, 1, " + std::to_string(tm) +
                   ", " + std::to_string(tm / 10) + ")");
  }
  db::Recordset recordset;
  std::vector<std::vector<Variant>> rows;
  // Without meter 8, the window of 1350 to 4049 again holds four readings, numbered 0, 0, 1 and 2.
  const Variant count = ADO_Lumio_GetPeakWerte(portal, recordset, Variant("5"), Variant(7),
                                               Variant(1800), Variant(3600), rows, Variant(1));
  EXPECT_EQ(platform::vb::CLng(count), 4);
  ASSERT_EQ(rows.size(), 5u);
  std::vector<int32_t> tms, numbers;
  for (size_t r = 0; r < rows[0].size(); ++r) {
    tms.push_back(platform::vb::CLng(rows[0][r]));
    numbers.push_back(platform::vb::CLng(rows[3][r]));
  }
  EXPECT_EQ(tms, (std::vector<int32_t>{1350, 2249, 2250, 4049}));
  EXPECT_EQ(numbers, (std::vector<int32_t>{0, 0, 1, 2}));
  EXPECT_EQ(platform::vb::CLng(rows[4][0]), 1350);
  recordset.Close();
  portal.Close();
}

}  // namespace
}  // namespace orvo
