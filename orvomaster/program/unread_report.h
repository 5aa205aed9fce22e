#pragma once

#include <cstdint>
#include <string>

#include "platform/db/connection.h"

// The report of collectors not read: after each scheduled fetch cycle, which collectors of
// table IER hold no records up to the present. It goes in front of the status mail's body and
// decides the mail's error mark.
namespace orvo {

// A collector counts as read while its Erfassungbis lies at most this many seconds back.
inline constexpr int64_t kUngelesenNachSekunden = 7200;

// ADO_AlleIERAusgelesen: one line per row of IER on `ADO_DB`, in the order the database gives
// them, each ended by a carriage return: name, " ", place, then " ausgelesen bis " and
// Erfassungbis as date-and-time text, or " Nicht bis zum aktuellen Datum Ausgelesen " when
// Erfassungbis lies more than 7200 s before now or holds no date. `hTxt` receives the lines.
// Result: the number of collectors not read; -1 when the table cannot be read (`hTxt`
// unchanged) or an error ends the report ("Fehler in ADO_AlleIERAusgelesen : " in the daily
// log, the text in LetzterFehler, `hTxt` holding the lines before the error).
int32_t ADO_AlleIERAusgelesen(platform::db::Connection& ADO_DB, std::string& hTxt);

}  // namespace orvo
