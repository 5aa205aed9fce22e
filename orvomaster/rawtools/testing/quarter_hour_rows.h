#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/foundation/tm_conversions.h"
#include "orvomaster/portal/bound_statement.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// For tests of the completeness check: quarter-hour rows of memory file 0 in a raw table made
// by testing::CreateRawTable (two value columns), SatzNr counting up with the rows.
namespace orvo::testing {

inline constexpr int32_t kTag = 86400;

// 00:00 of day `d` of January 2024.
inline constexpr int32_t Tag2024(int32_t d) { return 1704067200 + (d - 1) * kTag; }

// Days 1 to 6 of January 2024, 96 rows each, except: the 00:00 row of the 2nd stamped
// 23:52:29 of the 1st; the 10:00 row of the 3rd missing with its record number; the 4th without
// rows but one row at 23:52:30 that stands for the 00:00 row of the 5th. `mysql` fills the
// Databox_ID the server requires.
inline void QuarterHourRows(platform::db::Connection& rohdaten, const std::string& table,
                            bool mysql) {
  rohdaten.BeginTrans();
  int32_t satz = 0;
  auto zeile = [&](int32_t tm) {
    ++satz;
    int32_t t = tm;
    ExecuteBound(rohdaten,
                 "INSERT INTO " + table + " (TM, DT, DateiNr, SatzNr, MEZ, E001, E002" +
                     (mysql ? ", Databox_ID" : "") + ") VALUES (" + std::to_string(tm) +
                     ", ?, 0, " + std::to_string(satz) + ", 2, " + std::to_string(satz) + ", 0" +
                     (mysql ? ", 0" : "") + ")",
                 {platform::vb::Variant(TmToDateTage(t))});
  };
  for (int32_t d = 1; d <= 6; ++d) {
    if (d == 4) continue;
    for (int32_t k = 0; k < 96; ++k) {
      int32_t tm = Tag2024(d) + k * 900;
      if (d == 2 && k == 0) tm -= 451;
      if (d == 5 && k == 0) tm -= 450;
      if (d == 3 && k == 40) {
        ++satz;  // the record is missing in the logger too: a record-number jump
        continue;
      }
      zeile(tm);
    }
  }
  rohdaten.CommitTrans();
}

// Rows around the edges of the range [2.1.2024, 4.1.2024): 1.1. 00:00; 1.1. 23:52:30, which
// counts for 2.1. but lies before the range; 2.1. without its 02:30 row (95); 3.1. with its
// 23:45 row stamped 23:52:30, so that it counts for 4.1. inside the range (95 and 1); 4.1.
// 12:00 after the range; and two rows of memory file 1 (2.1. 02:30, 5.1. 00:00).
inline void RangeEdgeRows(platform::db::Connection& rohdaten, const std::string& table,
                          bool mysql) {
  rohdaten.BeginTrans();
  int32_t satz = 0;
  auto zeile = [&](int32_t tm, int32_t dateiNr) {
    ++satz;
    ExecuteBound(rohdaten,
                 "INSERT INTO " + table + " (TM, DateiNr, SatzNr, MEZ, E001, E002" +
                     (mysql ? ", Databox_ID" : "") + ") VALUES (" + std::to_string(tm) + ", " +
                     std::to_string(dateiNr) + ", " + std::to_string(satz) + ", 2, 0, 0" +
                     (mysql ? ", 0" : "") + ")",
                 {});
  };
  zeile(Tag2024(1), 0);
  zeile(Tag2024(2) - 450, 0);
  for (int32_t k = 0; k < 96; ++k) {
    if (k != 10) zeile(Tag2024(2) + k * 900, 0);
  }
  for (int32_t k = 0; k < 96; ++k) zeile(Tag2024(3) + k * 900 + (k == 95 ? 450 : 0), 0);
  zeile(Tag2024(4) + 43200, 0);
  zeile(Tag2024(2) + 10 * 900, 1);
  zeile(Tag2024(5), 1);
  rohdaten.CommitTrans();
}

}  // namespace orvo::testing
