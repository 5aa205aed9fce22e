#pragma once

#include "orvomaster/devices/tolv_typ.h"

namespace platform::ui {
class FlexGrid;
}

// The meter information sheet of a collector: one grid row per input with its meter, tariff
// group, the range and values of its readings and the tariff of its counter file.
namespace orvo {

// Fills `grid` with ten columns ("Eing", "lznr", "Zählername", "Energie", "Daten Tabelle
// Zählerstände von", "Daten bis", "ZStand von", "ZStand bis", "Ta", "DName") and one row per
// input 1 to AnzEing. First the reading ranges of `record` are brought up to date
// (ADO_Tolv_GetZaehlerMaxTm, which for Mandant 1450 fills them from the readings table);
// when that fails the grid keeps its headers and empty rows. A row whose input has no meter
// holds only "E<n>". "ZStand von" is the reading of the input's counter file at its first
// time (TmVon), empty when the file has none there; the times show only when above 0; "DName"
// stays empty (ZaehlerlisteDNameEintragen fills it). Errors reach the caller.
void ADO_ZaehlerInfoAnzeigen(TolvTyp& record, platform::ui::FlexGrid& grid);

}  // namespace orvo
