#include "orvomaster/database/sql_grid_fill.h"

#include <cstdint>
#include <exception>

#include "orvomaster/database/recordsets.h"
#include "orvomaster/database/state.h"
#include "orvomaster/foundation/grid_result_fill.h"
#include "platform/db/dao_database.h"
#include "platform/db/recordset.h"

namespace orvo {
namespace {

namespace db = platform::db;
namespace vb = platform::vb;

// Reads every record of an open recordset (ADO's or DAO's: both have the same members) into
// a result. A value that cannot be read shows as an empty cell; a recordset that cannot move
// on ends the reading.
template <typename RecordsetT>
GridQueryResult ReadResult(RecordsetT& recordset) {
  GridQueryResult result;
  int32_t fields = 0;
  try {
    fields = recordset.FieldCount();
    for (int32_t i = 0; i < fields; ++i) result.field_names.push_back(recordset.Fields(i).Name());
    if (recordset.RecordCount() == 0) return result;
    recordset.MoveFirst();
  } catch (const std::exception&) {
    return result;
  }
  for (;;) {
    try {
      if (recordset.Eof()) break;
    } catch (const std::exception&) {
      break;
    }
    std::vector<vb::Variant>& values = result.records.emplace_back(fields);
    for (int32_t i = 0; i < fields; ++i) {
      try {
        values[i] = recordset.Fields(i).Value();
      } catch (const std::exception&) {
      }
    }
    try {
      recordset.MoveNext();
    } catch (const std::exception&) {
      break;
    }
  }
  return result;
}

}  // namespace

void FlexGridAusSQLADO(std::string& sql, platform::ui::FlexGrid& grid, const std::string& formats,
                       const std::string& secondHeader, const std::string& headerColours) {
  db::Recordset recordset;
  if (!ADO_GetRecordset(adobasis, recordset, sql, 0, -1, 0, false)) return;
  const GridQueryResult result = ReadResult(recordset);
  try {
    recordset.Close();
  } catch (const std::exception&) {
  }
  FillGridFromResult(grid, result, formats, secondHeader, headerColours, false);
}

void FlexGridAusSQLDAO(std::string& sql, platform::ui::FlexGrid& grid, const std::string& formats,
                       std::string& secondHeader, const std::string& headerColours, bool keepRows) {
  if (secondHeader == " ") secondHeader.clear();
  GridQueryResult result;
  try {
    db::dao::Recordset recordset = daoBasis.OpenRecordset(sql);
    result = ReadResult(recordset);
    recordset.Close();
  } catch (const std::exception&) {
    // A query that cannot be opened fills nothing; the grid is still cleared below.
  }
  FillGridFromResult(grid, result, formats, secondHeader, headerColours, keepRows);
}

}  // namespace orvo
