#pragma once

#include <cstdint>

#include "orvomaster/devices/quelm_mp.h"
#include "platform/db/recordset.h"

// One controller record of a central station appended to the Mandant's online table.
namespace orvo {

// Appends a row through `recordset` (rsOnlineLog) with `databox_id`, the values of `mp` and
// the station module's P_Sicherheit, P_SicherheitMom, GM_Status20mA and GM_PMomTxt (its ";"
// as tabs). The station time is stored in UTC: 3600 s come off when it runs more than 3500 s
// ahead of the PC's standard time, and 3600 s more when it is then still more than 3500 s
// ahead of UTC. 0 appended; -1 not (recordset closed, a column missing, the update refused,
// a time out of range), with the error's text in LetzterFehler and the half-filled row
// dropped, so the shared recordset is free for the next append.
int32_t LumioOnlineTabelleAddDatensatz(platform::db::Recordset& recordset, const QuelmMPTyp& mp,
                                       const int32_t& databox_id);

// The station time `station_tm` as the online table stores it, against the PC clock given as
// standard time (`mez_now`) and UTC (`utc_now`). Raises VbError 6 (overflow) below the range
// of a 32-bit Tm.
int32_t OnlineRecordTm(int32_t station_tm, int32_t mez_now, int32_t utc_now);

}  // namespace orvo
