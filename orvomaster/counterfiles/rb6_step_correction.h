#pragma once

#include <cstdint>
#include <string>

// Removing a jump from an RB6 counter file by rewriting the records before it.
namespace orvo {

// For a record number `pos` above 10: keeps a backup of the file at `pfad` (".orvo" replaced
// by ".sav"), then, with f = dividendFaktor / divisorFaktor and d = value at pos - f x value
// at pos - 1, rewrites every record from pos - 1 down to `tiefsterSatz` as f x value + d,
// adding `ueberlauf` to a result below 0. With both factors 1 every older record is lifted by
// the jump between records pos - 1 and pos. The file is replaced whole, so an interrupted run
// leaves it as before. Nothing happens for `pos` up to 10; a failure (a busy or missing file)
// leaves the file as it was and its text in LetzterFehler.
void RB6_ZStaendeZurueckRechnen(const std::string& pfad, int64_t pos, int64_t tiefsterSatz,
                                double ueberlauf, double divisorFaktor, double dividendFaktor);

}  // namespace orvo
