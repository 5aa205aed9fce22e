#pragma once

#include <string>

#include "orvomaster/devices/quelm_mp.h"
#include "orvomaster/devices/tolv_typ.h"

// Taking a Quelm station's G9 answer (the state of its running measuring period) apart into the
// record QuelmMP. Fields are counted from 0 as TextFieldGet counts them: field 0 holds the start
// mark and node, the last one the check and end mark. A missing field reads as "" and gives 0.
namespace orvo {

// Sets, in this order, Tm (field 2 plus 315532800, plus the summer hour of that Tm), PMaxWert
// (3), PRestWert (4), PAbgeschaltetWert (13), PTrendWert (5), PMomWert (6), WMomWert (7),
// TRestWert (8), MPZusatz16 to MPZusatz20 (16 to 20), AusgStatusAlle and EingStatusAlle (21,
// 22), EingStatusByte (22) and MPNummer (29). Fields 4, 5 and 16 to 20 are German number texts
// (ZahlAusText), 6 and 7 numbers under the regional settings, the others read as Val reads.
// Does nothing for an empty answer. A field that does not convert ends it quietly: the fault
// text goes to LetzterFehler and the fields set before stay.
void Quelm_MPAntwortZerlegen(const std::string& answer, QuelmMPTyp& mp);

// Derives the whole-number portal columns from the values (halves to the even neighbour):
// MPNr, P_Trend and P_TrendLZ, P_Max, W_Mom, TRest, P_AlleAbgeschaltet, P_Rest, P_Mom, and
// TgNr = (Tm - 1) \ 86400, so that a period ending at midnight belongs to the day before.
// A value outside the Long range raises VbError 6.
void Quelm_MPWerteUmrechnen(QuelmMPTyp& mp);

// P_LastMP, the power of the previous period, from answer field 32 (German number text): kept
// to one decimal (halves away from zero) and then rounded to the even neighbour. When input
// record BezugsEingNr + 1 has an impulse above 0 it is scaled by that record's Faktor / impulse;
// from there on faults are ignored. A station "V4.02/V1.01" at node 8853 gets impulse 10 and
// Faktor 1 on input record 2, and with that version the value is multiplied by input record
// 2's Faktor and divided by its impulse, the fraction dropped. Returns true when the scaling ran
// (the caller then ignores later faults too). Faults before the scaling raise VbError.
bool SetLastPeriodPower(const std::string& answer, TolvTyp& collector, QuelmMPTyp& mp);

// St_b and St_r from answer fields 33 and 34 (German number texts), each kept to two decimals.
void SetStValues(const std::string& answer, QuelmMPTyp& mp);

}  // namespace orvo
