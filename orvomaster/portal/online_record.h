#pragma once

#include <cstdint>

#include "orvomaster/devices/quelm_mp.h"
#include "orvomaster/mbus/gm_motor.h"
#include "orvomaster/portal/online_log.h"

// The records of a central station's load-management controller appended to the portal: one
// controller record to the Mandant's online table, and one record per motor.
namespace orvo {

// Appends a row through `appender` (rsOnlineLog) with `databox_id`, the values of `mp` and
// the station module's P_Sicherheit and P_SicherheitMom (Doubles, for whole-number columns),
// GM_Status20mA and GM_PMomTxt (its ";" as tabs; cut to its column's size where the column is
// shorter, stored whole elsewhere). The station time is stored in UTC: 3600 s come off when
// it runs more than 3500 s ahead of the PC's standard time, and 3600 s more when it is then
// still more than 3500 s ahead of UTC. 0 appended; -1 not (appender closed, a column missing,
// the insert refused, a time out of range), with the error's text in LetzterFehler and
// nothing stored, so the next append starts clean.
int32_t LumioOnlineTabelleAddDatensatz(OnlineLogAppender& appender, const QuelmMPTyp& mp,
                                       const int32_t& databox_id);

// Appends motors 0 to 3 of `motors` through `appender`, opened by the caller on a table with
// the motor-record columns (Databox_ID, MotorNr, Tm, Status, PMom, PSoll, PKorr, PKorrNeg,
// TmStart, ArbeitMP, TmAusgeschaltet, AktStatusTm, AnzEin, TmBtrh, Grund, TgNr, peaknr). The
// times lose 3600 s (a switch-off time of 0 or less is stored as 0); TgNr and peaknr come from
// the Tm of `mp` as it is. A `databox_id` of 0 or less is stored as 0. 0 all four appended;
// -99 not (LetzterFehler the error's text, " err=" and its number), the motors appended
// before the error stay.
int32_t LumioOnlineTabelleAddGMDatensatz(const GM_MotorTabelle& motors, OnlineLogAppender& appender,
                                         const QuelmMPTyp& mp, int32_t databox_id);

// The station time `station_tm` as the online table stores it, against the PC clock given as
// standard time (`mez_now`) and UTC (`utc_now`). Raises VbError 6 (overflow) below the range
// of a 32-bit Tm.
int32_t OnlineRecordTm(int32_t station_tm, int32_t mez_now, int32_t utc_now);

}  // namespace orvo
