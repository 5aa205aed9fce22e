#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/devices/tolv_typ.h"

// The 900-second slot fields of a raw table: TmRest = Tm mod 900, TmPeakNr = the number of
// the nearest quarter-hour boundary (a rest of 450 goes to the later one), TmPeak = TmPeakNr
// * 900 and TmDiff = |Tm - TmPeak|, computed by one set-based UPDATE per table.
namespace orvo {

// `name`, a checked raw-table name (IsRawTableName), as a statement of `engine_type` names
// the table: as QuotedRawTableName quotes it, but on Oracle (4) upper-cased in double quotes,
// the way an Oracle table made without quotes is named.
std::string RawTableInSql(std::string_view name, int engine_type);

// The UPDATE that fills the slot fields of `table` (already quoted for the engine) in the
// dialect of `engine_type`: Access/Jet with \ and Mod (the SQLite provider translates it),
// SQL Server (2, 3) with / and % on its integer column, Oracle (4) with FLOOR and MOD, MySQL
// (5) with DIV and MOD. `condition` is appended as it stands (" Where TmPeaknr Is null").
// "" for an engine type outside 1 to 5.
std::string SlotFieldsStatement(int engine_type, std::string_view table,
                                std::string_view condition);

// Fills the slot fields of the raw table of `record` (iername) on the raw-data database
// (rohdaten, engine rohdatenTyp) for the rows `condition` selects. Result 0, or -1 with
// LetzterFehler and the log line "Fehler in ADO_PeakFelderBerechnen : ..." when the name is
// refused or the statement fails.
int16_t ADO_PeakFelderBerechnen(const TolvTyp& record, std::string_view condition);

}  // namespace orvo
