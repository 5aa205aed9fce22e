#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"

// The switching outputs of a central station, from table Ausgaenge of the basis database.
namespace orvo {

// Resets every entry of `record.Ausg` (MessEing and FreigEing -1, the rest 0 or "") and fills
// them from the rows of Ausgaenge whose LBraskNr is `record.iernr`, each at the index of its
// column Nr. Each field whose column is Null or out of its type's range keeps the reset
// value; a row whose Nr lies outside 0 to 32 sets nothing. Two rows with one Nr: the later
// one's fields win one by one. Result: the number of rows read; -2 when the query fails
// (logged, with a beep).
int32_t ADO_Quelm_AusgaengeLadenAusDB(TolvTyp& record);

}  // namespace orvo
