#pragma once

#include <cstdint>
#include <string>

// Changing the data of an RB6 counter file outside a writing run: one record appended at the
// end, and the values before a position lifted to meet the value at it.
namespace orvo {

// Appends (tm, wert x faktor) after the last data record when tm is newer than the header's
// last Tm, or replaces the last record's value when tm equals it. The file (`pfad`, or
// RB6_DateiName(basis, zaehlerNr, tarif) written back into `pfad` when "") is created with
// 6000 blocks when missing. The record is on disk before the header names it; the capacity
// follows a record written past it. 0 written; -1 the file could not be created or is busy;
// -2 tm is older than the last Tm, the header could not be read, or its end lies inside the
// header (position below 9, or 9 with tm equal to the last Tm): nothing is written; -3
// appending or -4 replacing failed (LetzterFehler holds the text).
int32_t RB6_WertAnhaengen(const std::string& basis, int32_t zaehlerNr, int32_t tm, double wert,
                          int32_t tarif, std::string& pfad, double faktor);

// Rewrites the records lower .. pos - 1 so that the series runs on without a jump at `pos`:
// with ratio = multiplier / divisor and offset = value(pos) - value(pos - 1) x ratio, each
// value becomes value x ratio + offset, plus `summand` where that is below 0. Nothing
// happens for pos 10 or less. The whole file is first copied to its backup (".orvo" replaced
// by ".sav"), which is complete on disk before any record changes. Errors raise
// platform::vb::VbError, also when another operation holds the file.
void RB6_WerteVorPosAngleichen(const std::string& pfad, int64_t pos, int64_t untererPos,
                               double summand, double divisor, double multiplikator);

}  // namespace orvo
