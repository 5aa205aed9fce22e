#pragma once

#include <cstdint>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/recordset.h"
#include "platform/ui/flex_grid_model.h"

// Readings of an imported logger file, shown in a grid by time, into a zaehlerstaende table.
namespace orvo {

// Walks the grid rows 1 to Rows - 1 (only `einzelZeile` when it is not 0) while AbbruchTage is
// not "Abbrechen". A row's time (column `zeitSpalte`, seconds, rounded to a Long; empty or no
// number gives 0) must be 1000000 or more; it is shifted by `zeitVersatz`, or by 619644600 for
// collector "S2238". For each input with a meter whose PeakLastReadTm lies before that time,
// the value in column k + `ersteWertSpalte` - 1 is the reading (`werteSindZaehlerstaende`) or
// pulses added to PeakLastReadZStand after division by the input's pulse value; the reading
// goes through ADO_ZaehlerstandSchreiben (no overwrite) and, when written or found, becomes the
// input's PeakLastReadZStand and PeakLastReadTm. `status` shows the input and the row's time;
// the event loop runs before each input, so the panel's cancel button is heard. An error of
// the walk itself (a time that overflows when shifted, a pulse value of 0) reaches the caller.
void ADO_ZaehlerstaendeEingangSchreiben(platform::db::Recordset& rs,
                                        const platform::ui::FlexGridModel& grid, TolvTyp& tolv,
                                        int32_t zeitSpalte, int32_t ersteWertSpalte,
                                        StatusLabel& status, bool werteSindZaehlerstaende,
                                        int32_t zeitVersatz, int32_t einzelZeile);

}  // namespace orvo
