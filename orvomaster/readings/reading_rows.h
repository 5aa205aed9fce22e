#pragma once

#include <cstdint>

#include "platform/db/recordset.h"
#include "platform/vb/variant.h"

// Single reading rows written through an open, updatable recordset on a zaehlerstaende table
// in the classic layout (lznr, Tm, ta, Idx, zstand, DT, Impulse). The caller opens and closes
// the recordset; these routines only add and update rows in it.
namespace orvo {

// Writes the reading of meter `lznr`, tariff `tarif` at time `tm`: a row of that meter,
// tariff and time is looked for over the whole recordset (rows of other meters or tariffs at
// the same time are not it); without one a row is added (lznr, Tm, ta, zstand, DT), with one
// and `ueberschreiben` its zstand and DT are set, without `ueberschreiben` it stays as it is.
// Result 0 when the row was written or found, -1 after an error (LetzterFehler holds it).
int32_t ADO_ZaehlerstandSchreiben(platform::db::Recordset& rs, int32_t lznr, int32_t tm,
                                  int32_t tarif, double zstand, bool ueberschreiben);

// Adds one complete row (lznr, Tm, Idx, zstand, DT, Impulse = `intervall`) without looking
// for an existing one. Result 0 when added, -1 after an error (LetzterFehler holds it).
int32_t ADO_ZaehlerstandFelderLesen(platform::db::Recordset& rs, int32_t lznr, int32_t tm,
                                    uint8_t idx, double zstand,
                                    const platform::vb::Variant& intervall);

}  // namespace orvo
