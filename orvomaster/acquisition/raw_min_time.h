#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// The first stored time of one memory file in a collector's raw table.
namespace orvo {

// Min(TM) of the rows of memory file `datei_nr` in raw table `tabelle` on `connection`.
// -1 when the query cannot be opened (also for a name that is no raw-table name; LetzterFehler
// and the daily log say why); -99 on any other error, a file without rows included, with the
// error text in LetzterFehler and nothing logged.
int32_t ADO_GetMinTmVonDateiNr(platform::db::Connection& connection, const std::string& tabelle,
                               int32_t datei_nr);

}  // namespace orvo
