#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

// The import of a logger file loaded into a grid (the raw-data tools' day-file import) into
// the collector's raw table.
namespace orvo {

// Stores the rows 1 onward of `grid` (columns as the record's HS_Datei(datei) places them)
// as rows of memory file `datei` through `recordset` (open, updatable). The operator is asked
// first whether to go on (values are taken as whole-number data, not IEEE 754). A row is
// stored when its Tm (cell time + TmBasis + `offset`) is 325532800 or later and the recordset
// holds no row with that Tm, whatever its record number: after a memory wrap the numbers
// start again. Values are number texts with German or Swiss separators. AbbruchTage
// "Abbrechen" stops the import; a row whose values were being filled is dropped, not stored
// half. A missing current record (3021) drops the row in hand and the import goes on (text in
// LetzterFehler). -1 when the operator declines or on any other error (logged, text in
// LetzterFehler); 0 when the rows were gone through or the import was cancelled.
int32_t ADO_GridInKeskTabelleSpeichern(platform::db::Recordset& recordset, TolvTyp& record,
                                       int32_t datei, const platform::ui::FlexGrid& grid,
                                       double offset);

}  // namespace orvo
