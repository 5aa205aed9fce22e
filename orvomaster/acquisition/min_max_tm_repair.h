#pragma once

#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The two passes of the program start that fill what rows of MinMaxTm from older versions
// left empty. Each handles at most 3000 rows per start (the rest waits for the next start)
// and yields to the event loop before each row.
namespace orvo {

// Rows without MaxNr: MaxTm, HS_SatzNr and MaxNr (and MaxDatum) from the newest raw row of
// the row's own memory file; a file without raw rows gets 0 for all three, so the row is not
// picked again. A row whose raw table cannot be asked is left for a later start.
// Result: the number of rows written (Long), 0 when the connection has no MinMaxTm yet (a
// new Mandant before its raw-data layout update); Empty after an error, which ends the pass
// (LetzterFehler; "Fehler in ADO_SetMaxSpPlatzInTabelleMinMaxTm : " in the daily log when
// the command line holds "AdminLog").
platform::vb::Variant ADO_SetMaxSpPlatzInTabelleMinMaxTm(platform::db::Connection& connection);

// Rows without MinTm: MinTm := ADO_GetMinTmVonDateiNr of the row's own memory file (-99 for
// a file without rows, a mark that the row is done; -1 when the raw table cannot be asked),
// MinDatum := TmToDate of it (Null for a negative value). Result as above, the log line
// beginning "Fehler in ADO_SetMinTmInTabelleMinMaxTm : ".
platform::vb::Variant ADO_SetMinTmInTabelleMinMaxTm(platform::db::Connection& connection);

}  // namespace orvo
