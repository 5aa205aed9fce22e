#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orvomaster/virtualmeters/virtual_meter_list.h"

// Taking a row of the virtual-meter list and deriving the period it can be computed for: the
// parts with the period of their data files, the needed period (from one hour after the latest
// first time of the parts until the earliest last time of the parts in service) and the period
// the virtual meter's own file holds. Plain data, which the consumption list shows in its parts
// grid and its four period labels.
namespace orvo {

// One part of the selected virtual meter (a row of the parts grid).
struct VbzTeil {
  int32_t lznr = 0;
  bool mitZeiten = false;  // the first and last time were read
  int32_t von = 0;         // first and last Tm of its data file
  int32_t bis = 0;
  std::string DatenQuelle;  // ZQUELLE of its meter ("Ausgebaut" for one out of service)
};

// The four period labels; empty where nothing is shown. Times are Tm, never below 0.
struct VbzZeitraum {
  std::optional<int32_t> benoetigtVon;
  std::optional<int32_t> benoetigtBis;
  std::optional<int32_t> vorhandenVon;
  std::optional<int32_t> vorhandenBis;
};

// The selected row: what the consumption list keeps of it between the steps of a computation.
struct VbzAuswahl {
  std::string AktVBZDateiName;            // the virtual meter's data file
  std::vector<VbzTeil> teile{VbzTeil{}};  // the parts grid's rows; one empty row at first
  VbzZeitraum zeitraum;
};

// The text a period label shows: TmToText of the time, or "" when empty.
std::string ZeitraumText(const std::optional<int32_t>& tm);

// Takes row `zeile` of the list: resets the parts to one empty row; when the row's number
// (column 0) is not 0 sets formula, lznr and part list from it, lists the parts, loads the
// virtual meter (adobasis), sets AktVBZDateiName and the row's DName to its data file, and
// shows the period the file holds (none when it cannot be read or holds a single time). An
// error (a part list with an empty field) ends it with LetzterFehler and, with AdminLog, the
// log line "Fehler in VBZ_In_GridEintragen : " and the text.
void VBZ_In_GridEintragen(VbzListenZeile& zeile, VbzAuswahl& auswahl, std::string& AktFormelTxt,
                          int32_t& aktlznr, std::string& lznrtxt);

// Reads the first and last time of every part's data file, derives the needed period and shows
// the period of the virtual meter's own file (DName then names that file). A virtual meter
// without a file (none, or an empty one) gets a new 15-minute file of 2000 days starting at
// the needed start, unless its file is a record file. Empty when done; -2 when a part's file
// could not be read (a part in service ends the derivation there, one out of service goes on
// with the times the read gave); -3 when the virtual meter's own file exists but cannot be
// read or names no last time (it is kept as it is). Errors end it with the log line
// "FehlerVerfuegbarePeakzeitraeumeEintragen " and LetzterFehler.
std::optional<int32_t> VerfuegbarePeakzeitraeumeEintragen(std::string& DName, VbzAuswahl& auswahl,
                                                          int32_t aktlznr);

}  // namespace orvo
