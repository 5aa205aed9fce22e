#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The collector list: the rows of table IER shown in a grid (the main window's collector grid
// or the connection form's list), one loaded collector record per row in TolvListe, and the
// raw table of every listed collector made or brought up to its inputs.
namespace orvo {

// The query of the list: every IER row whose IERNAME begins with one of the ";"-separated
// `prefixes` and that meets `condition` (an SQL condition on IER, which binds all prefixes),
// in name order. Without prefixes `condition` is appended as it stands and has to bring its
// own " where ". A base database on Oracle (`db_typ_basis` 4) lists the names beginning with
// "S" whatever the arguments say.
std::string CollectorListSql(int16_t db_typ_basis, const std::string& prefixes,
                             const std::string& condition);

// Fills `grid` from CollectorListSql on `connection` (row 0 the field names) and rebuilds
// TolvListe with one element per row the query delivered (element 0, the header, stays
// empty): each record is loaded by its iernr (column 0); for every loaded record the raw
// table is made or extended (ADO_CreateTolvTabelle, on every engine), and on MySQL the Mandant
// table once, for row 1. Column 4 gets " P=" and the TCP port appended; columns 8 and 9 the
// last read time and position of memory file 0 when one is stored. A record that cannot be
// loaded is logged and the loop goes on; a raw table that cannot be made is shown in a
// message box. Any other error ends the load with LetzterFehler and a log line naming the
// step reached.
void Kesk_ListeLadenInFlexgrid(platform::db::Connection& connection, platform::ui::FlexGrid& grid,
                               const std::string& prefixes, const std::string& condition);

}  // namespace orvo
