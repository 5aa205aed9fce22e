#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/connection.h"

// The quarter-hour completeness of a collector's raw table: the days of a range on which
// memory file 0 holds fewer than 96 rows. A row counts for the day of its quarter hour, its
// Tm rounded to the nearest 900 s (23:52:30 belongs to the next day). A database server groups
// the days in one query per collector; from the embedded engine the Tm of memory file 0 come in
// one plain read and are counted here.
namespace orvo {

// One listed day: its number (days since 01.01.1970) and its row count.
struct TagesZaehlung {
  int32_t tgNr = 0;
  int32_t anzahl = 0;
};

// The day number of a row stamped `tm`: its quarter hour rounded, then whole days.
int32_t TagNummerVonTm(int32_t tm);

// The range of the check of year `jahr` (its text): `tmVon` 1 January 00:00 of the year;
// `tmBis` given by the caller, 0 replaced by the start of yesterday (the day before `heute`,
// a Tm), any other cut down to the start of its day.
void PruefBereich(const std::string& jahr, int32_t heute, int32_t& tmVon, int32_t& tmBis);

// The whole memory file 0 of a collector at a glance: first and last Tm and the row count.
struct RohdatenUmfang {
  int32_t minTm = -1;
  int32_t maxTm = -1;
  int32_t anzahl = 0;
  // The quarter hours missing between the first and the last row (-1 for a complete series).
  int32_t Fehlend() const { return (maxTm - minTm) / 900 - anzahl; }
};

// The query grouping the rows of memory file 0 of `quoted` (the quoted table) by day on a
// database server, in one pass over the table: columns Tolv (`name`), TgNr, AnzTgNr (the
// day's rows from `tmVon` inclusive to `tmBis` exclusive), AnzGesamt, MinTm, MaxTm, TmTgNr and
// DT, one row per day that has rows. Written for MariaDB: DIV, CASE and '1970-01-01' +
// INTERVAL n SECOND, which no session time zone shifts.
std::string TageszaehlungSql(const std::string& name, const std::string& quoted, int32_t tmVon,
                             int32_t tmBis);

// The incomplete days of collector `name` in [tmVon, tmBis), ordered by day: the days with 1
// to 95 rows, and every day after the day of the collector's first row and before the day of
// `heute` that has no row at all (count 0); `umfang` gets the whole file's first and last Tm
// and row count from the same query. False when the table is missing or the query fails
// (LetzterFehler says why).
bool UnvollstaendigeTage(platform::db::Connection& connection, const std::string& name,
                         int32_t tmVon, int32_t tmBis, int32_t heute,
                         std::vector<TagesZaehlung>& tage, RohdatenUmfang& umfang);

}  // namespace orvo
