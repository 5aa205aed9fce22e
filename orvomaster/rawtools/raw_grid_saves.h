#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

namespace platform::ui {
class FlexGrid;
}

// Writing rows of the raw grid back into the raw table of the period load: the whole-row save
// ("Zeile Speichern", for cells edited in place) and the value save ("Zeile VonBis in Rohdaten
// speichern", for rows the gap tools filled). Both take the rows von..bis of the grid and the
// collector and memory file whose period the grid holds.
namespace orvo {

// The whole-row save: each row with an NR goes into the table row of that NR, every non-empty
// cell into the field its header names; a row without NR is added for memory file 0 and
// refused for any other file ("Speichern nicht möglich ..."). Each row is stored whole or not
// at all. An NR that the table does not hold gives "Fehler beim speichern Zeile " and the row;
// a row with cells their fields refuse is not stored, its refused cells are painted red and the
// message names them after the row. The next row follows. A "Bis Zeile" beyond the grid gives
// "Bitte BisZeile eingeben" and writes nothing. Messages go to the operator's message box.
void ZeilenSpeichern(platform::db::Connection& rohdaten, platform::ui::FlexGrid& grid,
                     const std::string& sammler, int32_t dateiNr, int32_t von, int32_t bis);

// The outcome of a value save.
struct WerteSpeichernErgebnis {
  bool gespeichert = false;  // committed (also after a cancel)
  int32_t geaendert = 0;     // rows updated
  int32_t neu = 0;           // rows added
};

// The value save of the rows von..bis in one transaction: a row with an NR found among the
// rows of memory file `dateiNr` from the first row's Tm on gets the values of inputs 1 to the
// file's HS_AnzEing; a row without NR whose Tm (325532800 or later) is not stored yet is added
// with its Tm, DT, the file and SatzNr 0 and its values. `status` gets the progress texts;
// `abbrechen` is asked once per row and input: a cancel keeps the rows finished and drops the
// one being filled. An error rolls everything back, its text in LetzterFehler.
WerteSpeichernErgebnis WerteSpeichern(platform::db::Connection& rohdaten,
                                      const platform::ui::FlexGrid& grid, const TolvTyp& sammler,
                                      int32_t dateiNr, int32_t von, int32_t bis,
                                      const std::function<void(const std::string&)>& status,
                                      const std::function<bool()>& abbrechen);

}  // namespace orvo
