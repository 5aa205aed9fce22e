#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

// A station's memory-file list and a raw-table excerpt shown in grids: the station console's
// list, the main window's list after a slave-information read, and the rows of one memory
// file around a time.
namespace orvo {

// The list as the station console shows it: header "Nr", "Tabelle", "Gelesen bis", "Pos",
// "von Pos", "bis Pos" and one row per file in use (number, name, time and position of the
// last stored record, oldest and newest position).
void Quelm_HS_GridInit(const TolvTyp& record, platform::ui::FlexGrid& grid);

// The list as the main window shows it after a slave-information read: 11 columns from
// "DNr" to "HS_Nr" (left empty), one row per file in use; times as stored, not converted.
void Quelm_HS_DateienAnzeigen(const TolvTyp& record, platform::ui::FlexGrid& grid);

// The query of Quelm_DatenTmVonBisLaden for raw table `quoted_table` (already quoted): the
// rows of memory file `datei_nr` with from <= tm <= to, a bound of 0 or below left out
// (both left out: every row of the file), ordered by tm.
std::string DatenTmVonBisSql(const std::string& quoted_table, int32_t datei_nr, int32_t from,
                             int32_t to);

// Shows the rows of memory file `datei_nr` of raw table `tabelle` on `connection` from `from`
// to `to` (each a date, converted by DateToTm, or a number of seconds, taken whole) in
// `grid`, the field names as header. Nothing happens for a bound of another kind or a name
// that is no raw-table name. The result is always -1.
int32_t Quelm_DatenTmVonBisLaden(platform::db::Connection& connection, const std::string& tabelle,
                                 int32_t datei_nr, const platform::vb::Variant& from,
                                 const platform::vb::Variant& to, platform::ui::FlexGrid& grid);

}  // namespace orvo
