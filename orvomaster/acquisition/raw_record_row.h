#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvomaster/database/raw_table_name.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"

// The steps that every writer of a raw-table row through a recordset shares: the duplicate
// test by Tm and the start of a new row with its time, file and record number.
namespace orvo {

// True when a row of the recordset (those it loaded and those added to it since) holds `tm`
// in TM; the recordset then stands on that row, else at its end.
bool RawTableHoldsTm(platform::db::Recordset& recordset, int32_t tm);

// Whether column name `name` is `upper` (written in capitals) in any letter case; the column
// names of raw tables are ASCII.
bool SameColumnName(std::string_view name, std::string_view upper);

// Adds a row and sets TM, DT (the Tm's date), DateiNr, SatzNr, MEZ 2 and, when the
// recordset has the field, Databox_ID (the record's Databox_id; a NOT NULL column on the
// servers). The caller sets the values and writes the row.
void BeginRawRow(platform::db::Recordset& recordset, const TolvTyp& record, int32_t tm,
                 int32_t datei_nr, int32_t satz_nr);

}  // namespace orvo
