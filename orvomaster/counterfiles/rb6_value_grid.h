#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/flex_grid_model.h"
#include "platform/vb/variant.h"

// Listing the records of a meter's RB6 file in a grid, for the raw-data check and the
// correction of impulse values: record number, date, Tm, reading, and for each record after
// one with a Tm the time and reading differences ("SatzNr", "Datum", "Tm", "Z-Stand",
// "TmDiff", "Imulse Diff"), and with factors the consumption ("Verbrauch").
namespace orvo {

// Lists the records from `startPos` to `endPos` of the file at `pfad` ("" derives it from
// DBPath, the meter and the tariff, and passes it back). The grid keeps row 0 and gets one
// row per position; a start position of 0 lists from record 1. The consumption column,
// impulse difference x faktor / divisor - offset, is shown unless the factors are 1, 1 and 0.
// 0 listed, or nothing listed for an empty file (deleted) or an end not after the start; a
// failure while listing leaves its text in LetzterFehler and gives 0. When the grid has no
// room for the rows the end is lowered by 100 at a time (in the caller's variable) and -99
// is returned.
int32_t RB6_PosBereichInGrid(int32_t zaehlerNr, int32_t& startPos, int32_t& endPos,
                             platform::ui::FlexGridModel& grid, int32_t tarif, std::string& pfad,
                             double faktor, double divisor, double offset);

// Lists the records of the current meter (AktZaehler) between two times, each a date (taken
// without summer-time correction) or a Tm number, with RB6_PosBereichInGrid under the base
// tariff. The first argument is not used. 0 listed; with LetzterFehler: -1 "Kein gültiges
// VonDatum übergeben", -2 "Kein gültiges BisDatum übergeben", -3 "VonPos nicht gefunden", -4
// "BisPos nicht gefunden"; -5 the listing gave another code than 0.
int32_t RB6_WerteLesenInGrid(const platform::vb::Variant& unbenutzt,
                             const platform::vb::Variant& von, const platform::vb::Variant& bis,
                             platform::ui::FlexGridModel& grid);

}  // namespace orvo
