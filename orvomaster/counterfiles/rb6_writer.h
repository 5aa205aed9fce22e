#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/flex_grid_model.h"

class QProgressBar;

// The writing run of a meter's RB6 counter file: the rows of a grid (date text in column 0,
// reading or increment in the value column) become records at the file's end.
namespace orvo {

// Writes the grid's rows into the file at `pfad` ("" derives RB6_DateiName(basis, zaehlerNr,
// tarif) and writes it back), creating it with `bloecke` blocks when missing.
//
// `zaehlerstaende` True: rows are readings (times the factor); False: increments added to the
// running total, which a new file starts at 0 one quarter hour before the first row.
// `faktor` 0 becomes 1. The plausibility checks (rb6_checks.h) run on readings unless
// `ohnePruefung` or the tariff's "Anl" in table "Ta" of adobasis is 1. Rows not newer than the
// file's end are skipped, except that rows before the end move the end back to the last record
// before the first row: the file is then first copied whole to its backup (".orvo" replaced by
// ".SAV"), and every record after the grid's last row is put back from that backup. Gaps of more
// than 910 s between readings are filled with quarter-hour records (linear, a counter falling
// across a gap rolled over at 1E9), except at the spring clock change. Records are on disk before
// the header names them (records 2 and 6). With `lastReadSetzen` the Tm of the last row that
// holds a date goes into "MB_LastRead" of the meter's row of table "zaehler".
//
// Codes: 0 done; -1 readings with fewer than two rows, or the file is busy; -11 no row with a date
// (LetzterFehler "Kein Anfangsdatum gefunden"); -3 creating failed; -44
// the header could not be read or names a last position below 9 (logged); -4 the file is empty
// or its backup failed; and for errors trapped in a stage -1, -2, -5, -55 or -6.
int32_t RB6_WerteSchreiben(const std::string& basis, int32_t zaehlerNr,
                           platform::ui::FlexGridModel& raster, int32_t tarif,
                           QProgressBar* fortschritt, bool zaehlerstaende, std::string& pfad,
                           int32_t bloecke, int32_t wertSpalte, double& faktor, bool lastReadSetzen,
                           bool ohnePruefung);

}  // namespace orvo
