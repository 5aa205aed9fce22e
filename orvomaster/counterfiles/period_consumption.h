#pragma once

#include "orvomaster/counterfiles/meter_record.h"
#include "platform/vb/variant.h"

// The consumption of one meter between two dates, from its data file.
namespace orvo {

// The consumption from `vonDatum` to `bisDatum` (dates, taken without summer-time correction)
// x faktor / Impulse. An RB6 file (".orvo" in DatenDatei) is read under the meter's tariff,
// the measured tariff for a tariff group holding "GAS", from the file's data range within the
// period, its readings put into quarter-hour slots: each slot with a reading (every slot for
// a "VBZ" meter) adds its reading less the one of the slot before. A 15-minute file sums its
// values from 450 s after the from date to 449 s after the to date. A period without data
// gives 0; any other file kind gives 0 once its dates are readable. -1 when the file's dates
// or data cannot be read (LetzterFehler names why); otherwise LetzterFehler is "" afterwards.
double RB_VerbrauchslisteLaden(ZaehlerTyp& zaehler, const platform::vb::Variant& vonDatum,
                               const platform::vb::Variant& bisDatum);

}  // namespace orvo
