#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/vb/variant.h"

// The raw-table row of the collectors whose table the portal reads ("Z2519", "Z2520"),
// written by an INSERT on rohdaten with every value bound as a parameter.
namespace orvo {

// An INSERT with "?" placeholders and the values in their order.
struct RawInsertStatement {
  std::string sql;
  std::vector<platform::vb::Variant> values;
  int32_t tm = 0;
  int32_t satz_nr = 0;
};

// Builds the INSERT of record line `zeile` into the collector's raw table: DateiNr `datei`,
// SatzNr from line field 1, Tm from field 2 plus `basis` plus `offset` (rounded), its date,
// MEZ 2, the record's Databox_id, and fields 3 to `values` + 2 as E001 onward (in file 0 an
// input with ModVarTyp 2 or 3 is read as an IEEE 754 single, to three decimals; Null when the
// register lies outside 32 bits); the columns behind them are left out, so they stay empty.
// False, with LetzterFehler, for a collector name that may not name a table. Number
// conversions that overflow raise.
bool Lumio_Rohdaten_InsertSQL_Erzeugen(const TolvTyp& record, int32_t datei,
                                       const std::string& zeile, double offset, int32_t basis,
                                       int32_t values, int16_t engine_type,
                                       RawInsertStatement& out);

// Builds the INSERT of `values` values and runs it on rohdaten; with AdminLog on, the
// statement and its values go to the day's "sql_speichern.txt" in the log folder. With
// `skip_stored` a row whose file and Tm the table already holds is not written again (these
// rows never pass through the caller's recordset, so its duplicate test cannot see them). 0
// when the row was written; -2 when it was there; -3 with the reason in LetzterFehler otherwise.
int32_t RawRecordInsert(const TolvTyp& record, int32_t datei, const std::string& zeile,
                        double offset, int32_t basis, int32_t values, bool skip_stored);

}  // namespace orvo
