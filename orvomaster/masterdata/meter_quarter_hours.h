#pragma once

#include <cstdint>
#include <vector>

#include "orvomaster/counterfiles/value_array.h"

// A meter's quarter-hour consumption for a period, by meter number: the meter's source and
// data file are looked up in the basis database, then its 15-minute series or its RB6 file
// is read (quarter_hour_values.h holds the readers and the meaning of the array).
namespace orvo {

// The quarter-hour values of meter `lznr`. Loads the meter into AktZaehler; a data file
// holding ".orvo" (in this letter case) is answered by RB6_ReadPeakDatenTGVirtuell with the
// same arguments, every other by the 15-minute series reader, which shifts the caller's
// start and end. -1 when the meter's source cannot be read; otherwise the reader's code.
int32_t RB_15MinWerteAusRB6(int32_t lznr, int32_t& startTm, int32_t& endTm,
                            std::vector<double>& werte, double divisorFaktor);

// The quarter-hour values of meter `lznr` from its RB6 file, divided by 100 for virtual,
// removed and keyboard meters and by `divisorFaktor`; the caller's times are not changed.
// -1 the meter's source cannot be read; otherwise RB6_ViertelstundenAusZaehler's code.
int32_t RB6_ReadPeakDatenTGVirtuell(int32_t lznr, int32_t vonTm, int32_t bisTm,
                                    std::vector<double>& werte, double divisorFaktor);

// RB_15MinWerteAusRB6 into column `spalte` of `ziel` (its rows 0 .. last), for the
// consumption lists of virtual meters. 0 written; -99 an RB6 meter without data for the
// period; -2 any other failure (the column unchanged).
int32_t RB_15MinWerteInSpalte(int32_t lznr, int32_t& startTm, int32_t& endTm, WerteFeld& ziel,
                              int32_t spalte);

}  // namespace orvo
