#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvomaster/virtualmeters/script_control.h"
#include "orvomaster/virtualmeters/virtual_meter_list.h"
#include "orvomaster/virtualmeters/virtual_meter_row.h"
#include "platform/vb/variant.h"

// The per-meter commands of the consumption lists without their window: computing one row,
// entering the data-file names, dumping, deleting, resetting and filling a virtual meter's
// data file. They touch only data files inside the database and data folders
// (VbzDateiErlaubt). Those that change files or compute hold the busy mark (state.h) and do
// nothing when it is held: they then return false with LetzterFehler kVbzBelegt.
namespace orvo {

// The text of a command refused because a computation runs.
inline constexpr const char* kVbzBelegt = "VBZ Berechnung läuft bereits";

// True when `pfad` names a file inside DBPath or DatenPath (after mapping the stored path; no
// wildcard, no way out of the folder through ".."); otherwise false, LetzterFehler naming it.
bool VbzDateiErlaubt(const std::string& pfad);

// "Zeile berechnen": takes the row, derives its periods and computes it from two quarter hours
// before the end of its stored data (from the needed start when it holds none) to the needed
// end, at most 5000 quarter hours, into the data file the row names. Mark and colour stay.
// False when the busy mark is held.
bool VbzZeileBerechnen(VbzListenZeile& zeile, VbzAuswahl& auswahl, ScriptControl& ScriptControl1);

// "DateiNamen eintragen": the data file (DName) and the period it holds (DatenVonBis, "" when
// its header cannot be read) of every row whose meter is found. The path of the last row
// found; "" when none.
std::string VbzDateiNamenEintragen(VbzListe& liste);

// What "RB Dump" did.
struct VbzDumpErgebnis {
  bool datensatzDatei = false;  // a record file (".orvo"), exported as CSV
  platform::vb::Variant anzahl;  // the export's count (record files)
  std::string csvName;           // the CSV file named to the operator
};

// "RB Dump" of the data file `datei`: a record file as CSV with differences, a 15-minute file
// as text beside it. Empty when the file lies outside the folders.
std::optional<VbzDumpErgebnis> VbzDateiDump(const std::string& datei);

// Deletes the data file `datei`. False with the error's description in `fehler` (also for a
// file outside the folders) or with kVbzBelegt when the busy mark is held.
bool VbzDateiLoeschen(const std::string& datei, std::string& fehler);

// Cuts the data file back to `tm` by its kind: ".ORVO" in the upper-case name the record-file
// reset (interval 900), ".15P" or ".DAT" the 15-minute reset (1000 days); 0 done, the
// routine's code otherwise; -1 for any other name, a file outside the folders or a `tm` of 0
// (all untouched). Empty when the busy mark is held.
std::optional<int32_t> VbzDateiRuecksetzen(const std::string& datei, int32_t tm);

// Fills the 15-minute file `datei` up to `tm` (RB_15pLueckenFuellen). False when nothing was
// done: not a 15-minute file, outside the folders, or the busy mark held.
bool Vbz15pAuffuellen(const std::string& datei, int32_t tm);

// Starts the missing record file `datei` with a first record (tm, 0). Nothing for an existing
// file, a file that is no record file or lies outside the folders; failures are passed over.
// False when the busy mark is held.
bool VbzDatensatzDateiBeginnen(const std::string& datei, int32_t tm);

// A part meter's details for the parts grid.
struct VbzTeilDetails {
  std::string eingang;    // "Eing"
  std::string taGem;      // "TaGem": measured tariff and " [" unit "]"
  std::string taBasis;    // "TaBasis": base tariff and " [" unit "]"
  std::string name;       // "Zählername"
  std::string datei;      // "DName"
};

// Loads part meter `lznr` into AktZaehler; empty when it is not found. A tariff outside 0 to
// 255 has no unit: its number and " []".
std::optional<VbzTeilDetails> VbzTeilDetailsLaden(int32_t lznr);

}  // namespace orvo
