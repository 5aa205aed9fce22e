#pragma once

#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

// For tests of the raw tables on the private MariaDB server: a table's columns as the
// server's information_schema describes them.
namespace orvo {

// One line per column, in order: name, data type, "null" or "not null", and " indexed" when
// an index other than the primary key names it ("DateiNr int null").
inline std::vector<std::string> ServerColumns(platform::db::Connection& connection,
                                              const std::string& table) {
  platform::db::Recordset rs;
  rs.Open(
      "SELECT c.COLUMN_NAME AS n, c.DATA_TYPE AS t, c.IS_NULLABLE AS nl, (SELECT COUNT(*) FROM "
      "information_schema.STATISTICS s WHERE s.TABLE_SCHEMA = c.TABLE_SCHEMA AND s.TABLE_NAME "
      "= c.TABLE_NAME AND s.COLUMN_NAME = c.COLUMN_NAME AND s.INDEX_NAME <> 'PRIMARY') AS ix "
      "FROM information_schema.COLUMNS c WHERE c.TABLE_SCHEMA = DATABASE() AND c.TABLE_NAME = '" +
          table + "' ORDER BY c.ORDINAL_POSITION",
      connection);
  std::vector<std::string> columns;
  for (; !rs.Eof(); rs.MoveNext()) {
    std::string line =
        platform::vb::CStr(rs.Fields("n").Value()) + " " +
        platform::vb::CStr(rs.Fields("t").Value()) +
        (platform::vb::CStr(rs.Fields("nl").Value()) == "YES" ? " null" : " not null");
    if (platform::vb::CLng(rs.Fields("ix").Value()) > 0) line += " indexed";
    columns.push_back(line);
  }
  rs.Close();
  return columns;
}

}  // namespace orvo
