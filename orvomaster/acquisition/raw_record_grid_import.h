#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid.h"

// The import of a logger file loaded into a grid (the raw-data tools' day-file import) into
// the collector's raw table.
namespace orvo {

// What an import did with the rows of its grid.
struct GridImportCounts {
  int32_t stored = 0;   // stored as new rows
  int32_t present = 0;  // their Tm was stored already
  int32_t refused = 0;  // refused whole: a value missing or no number, a cut line, a time that
                        // is no number, record number 0
  std::vector<int32_t> refused_rows;  // the grid rows refused, in order
};

// Stores the rows 1 onward of `grid` (columns as the record's HS_Datei(datei) places them)
// as rows of memory file `datei` through `recordset` (open, updatable, holding the stored
// rows of the file's time span). The operator is asked first whether to go on (values are
// taken as whole-number data, not IEEE 754). Each row is judged and stored by the step of
// record_answers.h as a line of the collector's time (cell time + TmBasis + `offset`), its
// values written with German or Swiss separators: a row before 325532800 (25.04.1980) is
// passed over; a row with a value missing or unreadable (also a last line cut short) is
// refused whole with a daily-log line naming `quelle` (the file) and its row; a row whose Tm
// the recordset holds is not stored again, whatever its record number (after a memory wrap
// the numbers start again). The rows are written by one prepared INSERT (the recordset's
// rows read once for the duplicate test) and committed in blocks of 100 or one second and at
// every way out, so a killed import keeps every committed block and a second one adds only what is
// missing. AbbruchTage "Abbrechen" stops the import after the row in hand. At the end a log
// line gives the counts (also in `counts`). -1 when the operator declines, or when a row
// cannot be written or a block not committed (logged as "Fehler in
// ADO_GridInKeskTabelleSpeichern : ", text in LetzterFehler; the rows of a block that failed
// its commit are taken back, those before stay); 0 when the rows were gone through or the
// import was cancelled. While a fetch or another long operation holds Beschaeftigt, or another
// block of raw rows is open, the import is refused before the question: the operator is told
// "Datenholen läuft bereits" or "Rohdatenimport läuft bereits" (also in LetzterFehler) and -1
// is returned with nothing stored. The rows in `passed_over` (ascending), which the caller
// refused already, are neither judged nor counted nor logged: every other row keeps its own
// number in the log lines and in `counts`.
int32_t ADO_GridInKeskTabelleSpeichern(platform::db::Recordset& recordset, TolvTyp& record,
                                       int32_t datei, const platform::ui::FlexGrid& grid,
                                       double offset, const std::string& quelle = "",
                                       GridImportCounts* counts = nullptr,
                                       const std::vector<int32_t>& passed_over = {});

}  // namespace orvo
