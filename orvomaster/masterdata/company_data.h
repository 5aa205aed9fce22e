#pragma once

#include "platform/vb/variant.h"

// Loading the company data: the Firmendaten row of one company number into the company
// globals (state.h). Every caller asks for number 1.
namespace orvo {

// Loads row `nr` of Firmendaten through adobasis. Each value is its own step: one that
// cannot be read or converted (a missing column, a Null name) leaves its global as it was
// and logs "ADO_FirmenDatenLaden " & the error text; error 3018 ends the load at once.
// FirmenSpMo is 1 for a Null or 0 SpeicherModell (and when it cannot be read), else the
// number its text begins with; an empty FirmenOrt or FirmenPLZ keeps the earlier value. A
// number that Firmendaten does not hold changes nothing. FirmenBuLaNr is not touched and the
// currency is not checked. When the table cannot be opened (ADO_GetRecordset logs why)
// nothing happens.
void ADO_FirmenDatenLaden(const platform::vb::Variant& nr);

// Loads row `nr` of Firmendaten: through ADO_FirmenDatenLaden when adobasis is open, else
// through daoBasis, then also FirmenBuLaNr (the number FirmaBuLaNr begins with) and the
// currency check: when the row's Waehrung differs from RechnerWaehrung (and is not "EUR"
// on a computer whose currency symbol is the euro sign) the operator is told that the data
// were converted to another currency. Failing steps are passed over silently; LetzterFehler
// is not changed; error 3018 ends the load.
void FirmenDatenLaden(const platform::vb::Variant& nr);

}  // namespace orvo
