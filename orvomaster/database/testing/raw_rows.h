#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

// For tests of the raw-data bookkeeping: the rows of a query as texts, so that tables of
// expected rows compare in one assertion.
namespace orvo {

// Every row of `sql` on `connection`, its values as CStr joined by "|", Null as "NULL".
inline std::vector<std::string> RawRows(platform::db::Connection& connection,
                                        const std::string& sql) {
  platform::db::Recordset rs;
  rs.Open(sql, connection);
  std::vector<std::string> rows;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string row;
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const platform::vb::Variant value = rs.Fields(i).Value();
      row += (i ? "|" : "") + (value.IsNull() ? std::string("NULL") : platform::vb::CStr(value));
    }
    rows.push_back(row);
  }
  rs.Close();
  return rows;
}

}  // namespace orvo
