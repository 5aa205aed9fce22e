#pragma once

#include <cstdint>
#include <string>

namespace platform::ui {
class FlexGrid;
}

// Writing the rows of a grid into a delimited text file: the CSV files of the FTP export and
// the list file of the label printing. One line per row, each cell's text followed by the
// separator (so every line ends with one), CR LF after each line, Windows-1252. A cell that
// holds the separator, or begins with a double quote, is written in double quotes with its
// quotes doubled (RFC 4180), so that ZeileZerlegen reads it back as one field.
namespace orvo {

// Exports the rows from `startZeile` to the last into `path`, created or emptied, or appended
// to with `anhaengen`.
// - `trenner`: the separator; the empty text stands for TAB and is written back.
// - `spaltenFormate`: one format per grid column, ";"-separated (the callers pass ""):
//   "dd.mm.yyyyxhh:nn" writes the date, ";" and the time; another format writes an empty cell
//   as the format text itself and any other cell formatted with it.
// - `alleSpalten`: False leaves out the hidden columns (ColWidth below 1).
// - `markSpalte`: -1 exports every row; 0 or more only the rows whose column 0 begins with "*"
//   (row 0 always), whose text in column `markSpalte` loses its "*" in the grid and the file.
// - `status`: set for every row to a prefix & the row number, the prefix being
//   "Anzahl Zeilen : " & Rows - 1 & " Schreibe Zeile : " when `status` was not empty at the
//   call, else empty.
// - `zeilenumbruch`: line breaks (and TABs, unless TAB separates) inside a line become blanks.
// LetzterFehler is "" after a complete export; on an error it holds the error text, a message
// box names the file, and the lines written until then stay. The current cell is left at the
// last cell visited.
void FlexGridInTextDatei(platform::ui::FlexGrid& grid, const std::string& path,
                         std::string& trenner, const std::string& spaltenFormate, bool alleSpalten,
                         int32_t startZeile, bool anhaengen, int32_t markSpalte,
                         std::string& status, bool zeilenumbruch);

}  // namespace orvo
