#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::ui {
class FlexGrid;
}

// Loading a grid from a delimited text file (a CSV export, a list file): one row per line,
// fields split at a separator, a field in double quotes may hold the separator (RFC 4180:
// a doubled quote inside stands for one quote). Lines end with CR LF, LF or CR; the file is
// Windows-1252.
namespace orvo {

// Loads `path` into `grid`. With an empty `trenner` every line is one row added with AddItem
// (split at TABs), the grid getting one column when it has none. Otherwise blank lines are
// skipped and each line is split with ZeileZerlegen: the first line sets the column count
// (`spaltenAnzahl` when 1 or more, else its number of fields) and gives the captions of row 0
// when `ersteZeileUeberschrift`, or row 0 gets "Feld 1", "Feld 2", ... and the line becomes
// row 1. A longer later line widens the grid. `zeilenLimit` above 0 stops after that many
// lines (the caption line counts). LetzterFehler is "" after a complete load, else the error
// text; the rows read until then stay.
void FlexGridAusTextDatei(platform::ui::FlexGrid& grid, const std::string& path,
                          bool ersteZeileUeberschrift, const std::string& trenner,
                          int16_t spaltenAnzahl, int16_t zeilenLimit);

// The fields of one line, at indexes 1 to n (index 0 is empty). A quoted field may hold the
// separator and doubled quotes; a quote inside an unquoted field is an ordinary character. A
// separator at the end of the line ends the last field and starts no empty one; an empty
// line, like the line holding only the separator, yields one empty field.
std::vector<std::string> ZeileZerlegen(const std::string& zeile, const std::string& trenner);

// How often `suchText` occurs in `text`, searching on one character after each hit (so "aa"
// occurs twice in "aaa"); 0 for an empty `suchText`.
int32_t VorkommenZaehlen(const std::string& text, const std::string& suchText);

}  // namespace orvo
