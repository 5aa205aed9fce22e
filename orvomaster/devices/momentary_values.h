#pragma once

#include <string>
#include <vector>

#include "orvomaster/devices/tolv_typ.h"

// What follows each successful online reading of a collector: one line per reading in its
// three day files (momentary values, pulse differences, counter readings) and each input's
// trend of the running measuring period, handed to the virtual-meter computation.
namespace orvo {

// Appends the reading to "PMom<node>_<yyyymmdd>.csv", "…_Imp.csv" and "…_ZStand.csv" in the
// folder DatenPath + iername (made when missing): the time text of `werte[0]`, then per
// counter input its PMom ("0.00"), ImpDiff and ZStandAkt ("0"), each followed by ";". Only
// while OnlineLesen is 1. A fault is logged ("Fehler Tolv_BerechnePMomEingängeV3 errorcode
// = …") and the next step runs; a collector name that is not a plain name writes nothing.
void Tolv_BerechnePMomEingängeV3(TolvTyp& tolv, const std::vector<int32_t>& werte);

// Sets PTrend of every input with a meter from its PMom, ZStand and OnlineTm: the
// quarter-hour rule for a meter whose working-table period is 900 s (or that has no entry),
// the hourly projection otherwise; the trend goes into the meter's working-table entry.
void Tolv_BerechnePTrendEingaenge(TolvTyp& tolv);

// Appends `zeile` with CR LF to the file `pfad`, an empty file first getting the header
// "Datum Uhrzeit;" and "E01;" onward for the line's values. A missing folder is made; a file
// that cannot be written is logged once per file. An empty line writes nothing.
void CSVZeileAnhaengen(const std::string& pfad, const std::string& zeile);

}  // namespace orvo
