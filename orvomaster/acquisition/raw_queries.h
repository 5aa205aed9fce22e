#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

// Small read-only questions about the collectors' raw tables and the readings table: the
// values of one input over a window, the first and last Tm of a memory file or of a meter's
// readings, per-input sums for the raw-data panel and the completeness of a memory file.
// Raw table names are checked (letters, digits, "_", "-") and quoted; a refused name fails
// as the query would.
namespace orvo {

// The values of input `input` of memory file `datei` in raw table `table` (rohdaten) with
// Tm from `from` to `to` (both inclusive), in Tm order: `values` becomes [4][n + 1] with
// [0][i] the Tm and [1][i] the value divided by `divisor`, the rest 0. Returns n; -1 when no
// row came (the array untouched) or after any error (LetzterFehler and the daily log line
// "Fehler -1 err=<text>").
platform::vb::Variant ADO_RohdatenEingangWerteLaden(const std::string& table, int32_t from,
                                                    int32_t to, int32_t datei, int32_t input,
                                                    std::vector<std::vector<double>>& values,
                                                    const platform::vb::Variant& divisor);

// The first and last Tm of the meter's rows in table zaehlerstaende on `connection`; 0 and 0
// when it has none or the query fails.
void ADO_GetMinMaxTmZaehlerstaende(platform::db::Connection& connection, const ZaehlerTyp& meter,
                                   int32_t& first_tm, int32_t& last_tm);

// The first and last Tm of memory file `datei` in raw table `table`; 0 and 0 when it has no
// rows or the query fails.
void ADO_GetRohdatenVonBis(platform::db::Connection& connection, const std::string& table,
                           int32_t& first_tm, int32_t& last_tm, int32_t datei);

// Writes the sums of inputs `first` to `last` of memory file 0 in raw table `table` (rohdaten)
// over Tm `from` to `to` (inclusive) into column `column` of `grid`, input k in row k, and
// "Impulse im Brask" into row 0; an input without rows keeps its cell. Column 0 means the
// last column (written back); a column beyond the grid widens it. 0 done; -2 the query
// failed.
int32_t ADO_SummeImpulseRohdaten(platform::ui::FlexGrid& grid, const std::string& table,
                                 int32_t first, int32_t last, int32_t from, int32_t to,
                                 int32_t& column);

// The completeness of memory file `datei` in raw table `table`: first and last Tm and the
// missing quarter hours (whole quarter hours between them less the row count: -1 for a
// complete series). Returns the last Tm (the caller's value when the file has no rows); -1
// with first and last -1 when the query fails; -99 on another error (LetzterFehler).
platform::vb::Variant ADO_GetPeakVollstaendigkeit(platform::db::Connection& connection,
                                                  const std::string& table, int32_t& last_tm,
                                                  int32_t& first_tm, int32_t& missing,
                                                  int32_t datei);

}  // namespace orvo
