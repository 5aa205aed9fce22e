#include "orvomaster/readings/station_fault_check.h"

#include <algorithm>
#include <string>
#include <vector>

#include "orvomaster/database/bound_query.h"
#include "orvomaster/database/close_quietly.h"
#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/database/recordsets.h"
#include "orvomaster/foundation/grid_column_widths.h"
#include "orvomaster/foundation/grid_result_fill.h"
#include "orvomaster/portal/bound_statement.h"
#include "orvomaster/readings/station_checks.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// One station: its table, the condition that makes a row faulty, and the columns its repair
// copies beside the input range.
struct Station {
  std::string table;
  std::string fault_condition;
  std::vector<std::string> extra_columns;
};

// The statement that makes the empty side table; it fails when the table exists.
std::string SideTableStatement(db::Connection& connection, const std::string& table,
                               const std::string& side) {
  const std::string from = " FROM " + table + " WHERE Nr = 0";
  if (EngineTypeOf(connection) == 5) return "CREATE TABLE " + side + " AS SELECT *" + from;
  return "SELECT * INTO " + side + from;
}

// Where the check starts when the caller names no start: the largest Tm of the side table.
int32_t SideTableStart(db::Connection& connection, const std::string& side) {
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs, "SELECT max(Tm) AS MaxTm FROM " + side, {})) {
    return kStationCheckStart;
  }
  int32_t start = kStationCheckStart;
  Quietly([&] {
    if (rs.Eof()) return;
    const vb::Variant max_tm = rs.Fields("MaxTm").Value();
    start = max_tm.IsNull() ? 0 : vb::CLng(max_tm);
  });
  CloseQuietly(rs);
  return start;
}

// Shows the faulty rows in the grid and fits its columns; the number of rows shown.
int32_t ListFaultyRows(QWidget& form, db::Connection& connection, platform::ui::FlexGrid& grid,
                       const std::string& sql, int32_t after) {
  db::Recordset rs;
  if (!OpenBoundQuery(connection, rs, sql, {vb::Variant(after)})) return 0;
  GridQueryResult result;
  Quietly([&] {
    for (int i = 0; i < rs.FieldCount(); ++i) result.field_names.push_back(rs.Fields(i).Name());
    for (; !rs.Eof(); rs.MoveNext()) {
      std::vector<vb::Variant> record;
      for (int i = 0; i < rs.FieldCount(); ++i) record.push_back(rs.Fields(i).Value());
      result.records.push_back(std::move(record));
    }
  });
  CloseQuietly(rs);
  FillGridFromResult(grid, result, "", "", "", false);
  Quietly([&] {
    int32_t width = 0;
    FlexGridSpaltenBreiteAnpassen(form, grid, width, 0);
  });
  return static_cast<int32_t>(result.records.size());
}

// Gives the faulty row the previous row's values of `columns`; a column either row lacks is
// left out. False when nothing was written (no previous row, or the update failed).
bool CopyFromPrevious(db::Connection& connection, const std::string& table,
                      const db::Recordset& faulty, const db::Recordset& previous,
                      const std::vector<std::string>& columns) {
  std::string assignments;
  std::vector<vb::Variant> values;
  for (const std::string& column : columns) {
    Quietly([&] {
      faulty.Fields(column);
      values.push_back(previous.Fields(column).Value());
      assignments += (assignments.empty() ? "" : ", ") + column + " = ?";
    });
  }
  if (assignments.empty()) return false;
  bool keyed = Quietly([&] { values.push_back(faulty.Fields("Nr").Value()); });
  return keyed && Quietly([&] {
           ExecuteBound(connection, "UPDATE " + table + " SET " + assignments + " WHERE Nr = ?",
                        values);
         });
}

int32_t CheckStation(const Station& station, QWidget& form, db::Connection& connection,
                     platform::ui::FlexGrid& grid, int32_t start_tm, int32_t first_input,
                     int32_t last_input, bool list_only) {
  const std::string table = QuotedStationTable(connection, station.table);
  const std::string side = QuotedStationTable(connection, station.table + "_Fehler");
  Quietly([&] { connection.Execute(SideTableStatement(connection, table, side)); });

  int32_t after = start_tm != 0 ? start_tm : SideTableStart(connection, side);
  const std::string faulty_rows =
      " FROM " + table + " WHERE (" + station.fault_condition + ") AND DateiNr = 0 AND Tm > ?";
  if (list_only) return ListFaultyRows(form, connection, grid, "SELECT *" + faulty_rows, after);

  Quietly([&] {
    ExecuteBound(connection, "INSERT INTO " + side + " SELECT *" + faulty_rows,
                 {vb::Variant(after)});
  });

  std::vector<std::string> columns;
  for (int32_t input = first_input; input <= last_input; ++input) {
    columns.push_back(RawValueColumn(input));
  }
  for (const std::string& column : station.extra_columns) {
    if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
      columns.push_back(column);
    }
  }

  // Each pass takes the earliest faulty row after the last one repaired, so that rows stored
  // out of Tm order are all reached.
  int32_t repaired = 0;
  for (;;) {
    db::Recordset faulty;
    if (!OpenBoundQuery(connection, faulty, "SELECT *" + faulty_rows + " ORDER BY Tm",
                        {vb::Variant(after)}, 1)) {
      break;
    }
    int32_t tm = 0;
    const bool found =
        !faulty.Eof() && Quietly([&] { tm = vb::CLng(faulty.Fields("Tm").Value()); });
    if (!found) {
      CloseQuietly(faulty);
      break;
    }
    after = tm;
    db::Recordset previous;
    if (!OpenBoundQuery(connection, previous,
                        "SELECT * FROM " + table + " WHERE DateiNr = 0 AND Tm < ? ORDER BY Tm DESC",
                        {vb::Variant(tm)}, 1)) {
      CloseQuietly(faulty);
      break;
    }
    if (!previous.Eof() && CopyFromPrevious(connection, table, faulty, previous, columns)) {
      ++repaired;
    }
    CloseQuietly(previous);
    CloseQuietly(faulty);
  }
  return repaired;
}

}  // namespace

int32_t Z2519_FehlerPruefen(QWidget& form, db::Connection& connection, platform::ui::FlexGrid& grid,
                            int32_t start_tm, int32_t first_input, int32_t last_input,
                            bool list_only) {
  static const Station station{"Z2519", "E046 > 0 OR E028 > 0", {}};
  return CheckStation(station, form, connection, grid, start_tm, first_input, last_input,
                      list_only);
}

int32_t Z2520_FehlerPruefen(QWidget& form, db::Connection& connection, platform::ui::FlexGrid& grid,
                            int32_t start_tm, int32_t first_input, int32_t last_input,
                            bool list_only) {
  static const Station station{"Z2520", "E035 > 0 OR E018 > 0", {"E018", "E035"}};
  return CheckStation(station, form, connection, grid, start_tm, first_input, last_input,
                      list_only);
}

}  // namespace orvo
