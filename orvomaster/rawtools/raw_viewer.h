#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// The raw-data viewer's operations on the raw table and on the raw-row table: the period
// fields as time bounds, the proposal of the period when the panel opens, deleting a period of
// raw data together with the table's MinMaxTm rows, and blanking a row range of the raw-row
// table with the DELETE statement prepared for the operator.
namespace orvo {

// A period field as a time bound: its Tm without the summer-time correction when it holds a
// date from 1970 on, else 0 (no bound).
int32_t PeriodenGrenze(const std::string& text);

// When the panel opens: the last-read time of memory file 0 (row 1, column 9 of the
// memory-file grid, from its third character on) becomes "bis" and "von" when it is a date
// and "bis" holds none. True when the fields changed.
bool PeriodeVorschlagen(const platform::ui::FlexGrid& dateien, std::string& von, std::string& bis);

// The confirmation of "Zeitraum Löschen".
std::string ZeitraumLoeschenFrage(const std::string& name, const std::string& dateiText,
                                  const std::string& von, const std::string& bis);
inline constexpr const char* kAlleDateienFrage =
    "Soll Löschen für alle Dateien durchgeführt werden?";
// The refusal of a period without a time bound.
inline constexpr const char* kKeinZeitraum =
    "Kein Zeitraum ab 1970 eingetragen. Es wird nichts gelöscht.";

// Deletes the rows of collector `name`'s raw table with `von` <= Tm <= `bis` (a bound of 0 or
// less is left out) of memory file `datei`, or of every file with `alleDateien`, and every
// MinMaxTm row of the table, in one transaction. Refused with kKeinZeitraum when neither bound
// is positive. False with the reason in LetzterFehler; then nothing is deleted.
bool ZeitraumLoeschen(platform::db::Connection& rohdaten, const std::string& name, int32_t von,
                      int32_t bis, bool alleDateien, int32_t datei);

// The message of "LoeschenVonBisZeile" when the rows are missing or outside the table.
inline constexpr const char* kZeileVonBis = "Bitte Zeile von bis eintragen";

// "LoeschenVonBisZeile": empties columns 4 on of rows `vonZeile` to `bisZeile` of the raw-row
// table `grid` (none when von > bis) and gives the DELETE statement for those record numbers
// of memory file `datei` in `text25`. False, nothing changed, when a row field is no number
// or a row lies outside 1 to Rows - 1.
bool ZeilenLeeren(platform::ui::FlexGrid& grid, const std::string& vonZeile,
                  const std::string& bisZeile, const std::string& name, const std::string& vonNr,
                  const std::string& bisNr, int32_t datei, std::string& text25);

}  // namespace orvo
