#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/value_array.h"
#include "orvomaster/virtualmeters/script_control.h"

// The computation of one virtual meter over a period, quarter hour by quarter hour: the parts'
// values from their data files, the formula per slot, the results into the virtual meter's own
// file. Slot s stands for TmVon + 900 x s, TmVon cut down to a multiple of 900; slot 0, the
// base slot, is not evaluated.
namespace orvo {

// Result codes beside "empty" (done, also when nothing had to be written) and 0 (a period
// shorter than 900 s).
constexpr int32_t kVbzDateiUnlesbar = -3;    // the virtual meter's own file cannot be read
constexpr int32_t kVbzKeineDaten = -5;       // a part had no data
constexpr int32_t kVbzFormelAbgelehnt = -6;  // the formula does not compile
constexpr int32_t kVbzSchreibfehler = -7;    // the 15-minute writer refused a block

// What a computation works on: a copy of the row taken, so that nothing done meanwhile (a
// click in the list) changes where its results go.
struct VbzAuftrag {
  std::string DName;   // the virtual meter's data file
  int32_t lznr = 0;    // the virtual meter
  std::string formel;  // over Z1 .. Zn
  std::string teile;   // the part lznr separated by ";"
};

// The number of slots from `von` to `bis`: (bis - von) / 900 rounded, halves to even.
int32_t VbzSlotAnzahl(int32_t von, int32_t bis);

// Computes the virtual meter from TmVon (cut to the grid and written back) to TmBis. A formula
// that does not compile is refused before anything is read (VbzFormelPruefen). A part read that
// fails ends the computation with -5 before anything is written ("Keine Daten für lznr " and the
// part in LetzterFehler), except that a part whose file was found empty ("Datei existiert
// nicht!") or whose record file has no data for the period (-99) counts 0 and the result is
// -5. The output follows the file name: "15P" in the upper-case name or ".dat" gives 15-minute
// output (slots 0 .. Anz as (Tm, 900, value x 100) in blocks of 1001; the writer skips times not
// after the file's newest; a block it refuses ends the computation with -7 and its code in
// LetzterFehler); ".orvo" gives the record files of the meter's base tariff and tariff number
// (slots 0 .. Anz - 1 after the file's last time, as increments); any other name no output.
// `anzeige` (may be null) receives the data array. Errors end it with their text in
// LetzterFehler and the result reached.
std::optional<int32_t> VBZ_PeakBerechnen(const VbzAuftrag& auftrag, int32_t& TmVon, int32_t TmBis,
                                         ScriptControl& ScriptControl1,
                                         WerteFeld* anzeige = nullptr);

// The day display as data: the data array of the period (column 0 the result, column k part k)
// and, in `ausDatei`, the values the virtual meter's own file holds for slots 0 to 96 (as many
// as the period has; empty when they cannot be read). Writes nothing. Empty when done; the
// negative code of the part read that failed (logged "FEHLER : VBZ BerechnenTag: lznr = ...");
// -6 for a formula that does not compile.
std::optional<int32_t> VBZ_PeakBerechnenTagAnzeigen(const VbzAuftrag& auftrag, int32_t& TmVon,
                                                    int32_t TmBis, ScriptControl& ScriptControl1,
                                                    WerteFeld& daten,
                                                    std::vector<double>& ausDatei);

}  // namespace orvo
