#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// The descending-values check of one value column: first every row of the central station
// Z2520 is marked to be examined again (Fehler -1), whatever table is checked; then the
// newest 3000 rows of `table` are walked from the newest to the oldest and one line per row
// but the oldest goes into the daily log:
//   "Zeile = <i> Nr = <Nr> Tm = <Tm> SatzNr = <SatzNr> Value = <v> Fehler = <0|1>
//    Old Value = <old>New Value = <new>"   (one line; values as "#,###.000")
// A row whose value is below that of the next older row is marked 1 with its value as the
// old and the older row's as the new value, and the older row then counts with the lower
// value; an older value of 0 or below (Null counts as 0) counts as the newer one. Nothing
// is written back to `table`.
namespace orvo {

// The input number typed by the operator: a whole number from 1 to 159 in digits, blanks
// around it allowed. False for any other text.
bool StationInputNumber(const std::string& text, int32_t& input);

// Runs the check of input `input_text` (as typed) on raw table `table`. Result: the number
// of rows marked 1; -1 when the input number or the table name is refused (nothing is
// changed), when the reset of Z2520 fails (logged as "Fehler in Z2520_FehlerlisteLaden : "
// and the text) or when the rows cannot be read; -3 with LetzterFehler "Keine daten zum
// Prüfen" when the table holds no row. LetzterFehler holds the reason of every failure.
int32_t Z2520_FehlerlisteLaden(platform::db::Connection& connection, const std::string& table,
                               const std::string& input_text);

}  // namespace orvo
