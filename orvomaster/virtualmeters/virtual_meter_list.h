#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The list of virtual meters (formula, sum and rest meters of the basis database), one row per
// meter with its formula and parts: plain data, which the consumption list shows in its grid
// (the members are its columns 0 to 7) and the computation walks row by row.
namespace orvo {

// The query that gave a row: it decides how its formula and parts are found.
enum class VbzArt : uint8_t { Keine, Formel, Summe, Rest };

// The colour of a row after its last computation.
enum class VbzFarbe : uint8_t { Keine, Rot, Gruen };

struct VbzListenZeile {
  std::string VBZLNr;       // 0: the definition's number (formula meters) or the LZNR
  std::string LZNR;         // 1: the virtual meter
  std::string ZNummer;      // 2: meter number, then " [" the last read-out "]"
  std::string Zaehlername;  // 3
  std::string Formel;       // 4: stored (formula meters) or assembled (sum and rest meters)
  std::string AlleZaehler;  // 5: the part lznr, each followed by ";"
  std::string Markierung;   // 6: "1" marks the row for computation
  std::string DName;        // 7: the data file, written when the row is taken
  VbzArt art = VbzArt::Keine;
  VbzFarbe farbe = VbzFarbe::Keine;
  std::string DatenVonBis = {};  // 8: the period the data file holds ("DateiNamen eintragen")
};

// The data rows (the grid's rows 1 and on; row 0 is its header).
using VbzListe = std::vector<VbzListenZeile>;

// Builds the list from adobasis: the formula meters (zaehler joined with VBZListe on the meter
// number, ordered by it), then the sum meters (ZNR "summe") and the rest meters (ZNR "rest"),
// each by descending level, compared without regard to letter case. Formula rows whose number
// holds "VBZ" (this letter case) get their parts from VBZ_Zuordnung by Zeile and the mark "0";
// sum rows get "Z1+Z2+..." and rest rows "+Zk" or "-Zk" by the part's vz (1 added, any other
// subtracted, parts with vz 1 first), only a leading "+" dropped. Every row's number then gets
// " [" the date of its MB_LastRead "]". With no virtual meter the list holds one empty row. An
// error ends the build with what was filled: its text in LetzterFehler and, with AdminLog, the
// log line "Fehler in ListeInGrid : " and the text.
void ListeInGrid(VbzListe& liste);

// The numeric value of a cell, as VB's Val reads it (0 for an empty text).
double ZellenWert(const std::string& zelle);

}  // namespace orvo
