#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/counterfiles/meter_record.h"

// A meter's consumption per quarter hour for a period, as a one-dimensional array whose
// element i collects the values stamped within 450 s of start + i x 900. Values are added to
// what the array holds, so the caller clears it first; a value beyond the array's end is not
// written.
namespace orvo {

// Where a meter's values come from and how they are scaled (the meter source query fills it):
// the collector number (-1 virtual, removed or keyboard meters, -2 M-Bus, VBZ and CSV-import
// meters), the input number, and impulse, factor and offset.
struct ZaehlerQuelle {
  int32_t iernr = 0;
  int32_t eingNr = 0;
  double impulse = 1;
  double faktor = 1;
  double offset = 0;
};

// The samples of the 15-minute series `pfad` from startTm + 450 to endTm + 449 (or its newest
// Tm), each scaled to value x faktor / impulse / divisor + offset (divisor 100 for collector
// -1 and for ".15P" in any case, else 1) and added to the element MessperiodeAbStart gives it
// from the start. The caller's start and end come back shifted. The scan starts from a ring
// search and stops at the end of the period, after 117 unwritten slots, after a whole turn
// of the ring, or after 101 reads for periods under ten quarter hours. 0 done; -1 header not
// readable; -2 a period after the newest or (shifted) before the oldest sample; -8 no sample
// of a short period within the read limit. A failure (impulse 0 among them) leaves its text
// in LetzterFehler and gives the code reached (-2 once the header was read).
int32_t RB_15MinWerteAusSerie(const std::string& pfad, const ZaehlerQuelle& quelle,
                              int32_t& startTm, int32_t& endTm, std::vector<double>& werte);

// The quarter-hour consumption of a loaded meter from its RB6 file (the measured tariff):
// the readings of vonTm .. bisTm, gaps filled and put on the quarter-hour raster; each raster
// row with a reading adds (reading - reading before) x faktor / Impulse / divisor + Offset to
// its quarter hour, a falling reading clears it. 0 done; -2 the data file gives no dates;
// -99 the period does not overlap the meter's data (three log lines, LetzterFehler "Für den
// benötigten Zeitraum sind keine Daten vorhanden"); -3 the records could not be read (logged);
// -10 any other failure, a quarter hour beyond the array among them (LetzterFehler).
int32_t RB6_ViertelstundenAusZaehler(const ZaehlerTyp& zaehler, double divisor, int32_t vonTm,
                                     int32_t bisTm, std::vector<double>& werte);

}  // namespace orvo
