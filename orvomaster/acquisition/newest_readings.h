#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"

// The reading bookkeeping of a collector's inputs from the readings table of the basis
// database, where Mandant 1450 keeps its readings instead of counter data files.
namespace orvo {

// For Mandant "1450": for every meter of the collector (Zaehler.ZQUELLE = iername) that has
// rows in ZAEHLERSTAENDE, writes into the input of its EINGNR the newest reading time
// (PeakLastReadTm), the oldest (TmVon) and the reading at the newest time
// (PeakLastReadZStand), from the readings under the input's own tariff (Eing().Tarif).
// Inputs without such readings keep their values. Result: 0 done, and at once for any other
// Mandant; -1 when the basis database is not open; -2 when a fault ended the work (an input
// number outside 0 to 150, a Null value, a newest row missing), logged as "Fehler in
// ADO_Tolv_GetZaehlerMaxTm : "; inputs handled before it keep their new values.
int32_t ADO_Tolv_GetZaehlerMaxTm(TolvTyp& record);

}  // namespace orvo
