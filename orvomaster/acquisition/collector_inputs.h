#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"

// The inputs of a collector record from its meters in table Zaehler: the rules the full
// collector load and the input reload share, and the input reload itself.
namespace orvo {

// How a loader runs one step of reading a meter row: the full load skips a failing step and
// logs it, the input reload lets the fault end the load.
using StepRunner = std::function<void(const std::function<void()>&)>;

// Clears the meter of inputs 0 to AnzEing: no meter number, name or meter text, no times or
// last reading, Modbus type 0. Factors, tariffs and step keep their values.
void EingaengeLeeren(TolvTyp& record, const StepRunner& run);

// The meters query of a collector: its rows of Zaehler in input order, the data source bound
// as the single parameter.
inline constexpr char kZaehlerQuery[] =
    " select *  from Zaehler Where ((Zaehler.ZQuelle = ?)) ORDER BY zaehler.EINGNR;";

// Reads the current meter row into input `n`: factor, pulses, offset, tariff group, interface
// number, the tariff (tagemessen capped to 1-5 for group 1, else the first field of tarif;
// then tarifgruppe naming gas, water or alarm), step, meter text, name and number, Quelm and
// Modbus types. A row without a tariff group logs "Fehler : Dem Eing ... wurde keine
// Tarifgruppe zugewiesen." and keeps the tariff.
void ZaehlerZeileLesen(TolvTyp& record, const platform::db::Recordset& rs, int32_t n,
                       const StepRunner& run);

// The counter-file values of an input with a meter: the first and the last Tm kept in the
// meter's counter data file for the input's tariff, then the last value and its Tm (which
// overwrites the last Tm when it is read). The readers' results are not examined; each read
// is one step of `run`.
void ZaehlerDateiWerteLesen(TolvEing& eing, const StepRunner& run);

// Reloads only the inputs of `record` from its meters: rows with stufe above 0 go into the
// input of their number (up to 150), with the counter-file values of each. Factors and
// tariffs get no defaults. Result 0 when every row was read; -3 when the query failed (two
// log lines) or a fault ended the load (one log line).
int32_t ADO_Tolv_Zaehler_Laden(TolvTyp& record);

}  // namespace orvo
