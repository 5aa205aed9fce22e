#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/vb/convert.h"

// For tests of the deletes: a table zaehlerstaende with readings of meters 1, 2, 3 and 9 an
// hour before, at and an hour after kGrenze, and the rows left, read back in one line.
namespace orvo::testing {

// 01.07.2024 00:00 local is 30.06.2024 22:00 UTC (Python zoneinfo, Europe/Berlin).
inline constexpr int32_t kGrenze = 1719784800;

inline void ReadingsAroundBound(platform::db::Connection& db) {
  db.Execute("CREATE TABLE zaehlerstaende (lznr INT, tm INT, zstand DOUBLE)");
  for (int lznr : {1, 2, 3, 9}) {
    for (int32_t tm : {kGrenze - 3600, kGrenze, kGrenze + 3600}) {
      db.Execute("INSERT INTO zaehlerstaende VALUES (" + std::to_string(lznr) + ", " +
                 std::to_string(tm) + ", 1)");
    }
  }
}

// The readings left, as "lznr:offset from kGrenze " per row, by meter and time.
inline std::string ReadingsLeft(platform::db::Connection& db) {
  platform::db::Recordset rs;
  rs.Open("SELECT lznr, tm FROM zaehlerstaende ORDER BY lznr, tm", db);
  std::string rest;
  for (; !rs.Eof(); rs.MoveNext()) {
    rest += platform::vb::CStr(rs.Fields("lznr").Value()) + ":" +
            std::to_string(platform::vb::CLng(rs.Fields("tm").Value()) - kGrenze) + " ";
  }
  return rest;
}

}  // namespace orvo::testing
