#pragma once

#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

// For tests of the raw tables: what a table holds, read back through the connection.
namespace orvo {

// A collector record with what the raw-table operations read of it.
inline TolvTyp RawTableCollector(const std::string& name, const std::string& typ, int16_t inputs) {
  TolvTyp record;
  record.iername = name;
  record.IERTyp = typ;
  record.AnzEing = inputs;
  return record;
}

// The column names of `table` in their order.
inline std::vector<std::string> ColumnsOf(platform::db::Connection& connection,
                                          const std::string& table) {
  platform::db::Recordset rs;
  rs.Open("SELECT * FROM " + table, connection);
  std::vector<std::string> names;
  for (int i = 0; i < rs.FieldCount(); ++i) names.push_back(rs.Fields(i).Name());
  rs.Close();
  return names;
}

// The column names `head`, then E<first> to E<last>, then `tail`:
// Layout({"NR"}, 1, 3, {"MEZ"}) gives NR, E001, E002, E003, MEZ.
inline std::vector<std::string> Layout(std::vector<std::string> head, int first, int last,
                                       const std::vector<std::string>& tail) {
  for (int k = first; k <= last; ++k) {
    std::string number = std::to_string(k);
    head.push_back("E" + std::string(3 - number.size(), '0') + number);
  }
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

// The values of one column, row by row in the order of `order_by`, as texts ("" for Null).
inline std::vector<std::string> ColumnValues(platform::db::Connection& connection,
                                             const std::string& table, const std::string& column,
                                             const std::string& order_by) {
  platform::db::Recordset rs;
  rs.Open("SELECT " + column + " FROM " + table + " ORDER BY " + order_by, connection);
  std::vector<std::string> values;
  for (; !rs.Eof(); rs.MoveNext()) {
    const platform::vb::Variant value = rs.Fields(0).Value();
    values.push_back(value.IsNull() ? "" : platform::vb::CStr(value));
  }
  rs.Close();
  return values;
}

}  // namespace orvo
