#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::ui {
class FlexGrid;
}

// The logger files of a collector as the import tools read them: the file tag of their names,
// the memory file they belong to and the time span a loaded file covers.
namespace orvo {

// The tag in a day file's name: "0", or for a collector whose name begins with "Z" (a central
// station) "HS" and the memory file's number in two digits ("HS04").
std::string DateiKennung(const std::string& iername, int32_t dateiNrTxt);

// The memory file of the collector record (0 to 11) named by a text; false for a text that
// is no whole number in that range.
bool HsDateiNrLesen(const std::string& text, int32_t& dateiNr);

// A number rounded to a whole one (half to even, as CLng rounds) as a Long; false for a number
// outside the Long range, `wert` then unchanged.
bool AlsLong(double zahl, int32_t& wert);

// The time span of a loaded file: `von` the first value above 0 of column `spalte` from row 1
// down (read as a number, rounded), else the last row's; `bis` the first above 0 from the last
// row up, else row 1's. Only whole rows count, those whose cells reach as far as the longest
// row's: a line cut short (inside its time, say) gives no bound. A cell whose number lies
// outside the Long range, and every cell of a column the grid lacks, counts as 0: such a line
// carries no time. Both 0 without data rows. No time base or offset is added.
void ASCII_GetTmVonBis(const platform::ui::FlexGrid& grid, int32_t spalte, int32_t& von,
                       int32_t& bis);

// A time as the imports store it: the file's time plus the time base, rounded, plus the offset,
// rounded (each step as CLng rounds).
double GespeicherteZeit(double zeit, double basis, double offset);

// The grid rows (from 1) whose time, stored as the imports store it (the cell of column
// `spalte` read with Val, then GespeicherteZeit), leaves the range of a Tm (a signed 32-bit
// count of seconds). A column the grid lacks refuses no row: those rows carry no time at all.
std::vector<int32_t> ZeitenAusserhalb(const platform::ui::FlexGrid& grid, int32_t spalte,
                                      double basis, double offset);

// The check of a loaded file's Tm column (column 3): R1/T1 the first row from the top whose
// text is a number, R2/T2 the first from the bottom; 0 when all is well, -1 when R2 = R1
// (also without numbers), -2 when T2 < T1, -3 when a row between R1 and R2 holds no number
// (each later rule overriding). `zeileGelesen` runs once per row looked at.
int32_t TagPruefen(const platform::ui::FlexGrid& grid, const std::function<void()>& zeileGelesen);

}  // namespace orvo
