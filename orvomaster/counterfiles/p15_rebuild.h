#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

// Rebuilding a 15-minute series: cutting it back to a time, giving it a larger ring, and
// listing its samples as text. A rebuild first writes a whole backup beside the file (the
// extension ".dat" or ".15p" replaced by ".sav"), then builds the new file under a temporary
// name and renames it over the old one only when complete: a failure at any step leaves the
// data file as it was.
namespace orvo {

// Cuts the series at `pfad` back to `ruecksetzTm`: the new file (tage x 96 slots, at most the
// old ring; `tage` is lowered when larger; a ring of under one day keeps its slot count) holds
// the old samples up to that time with missing quarter hours filled with zero samples. `pfad`
// comes back holding the backup's name. -1 the header cannot be read or the file is busy;
// empty when the time lies after the newest sample or the name has no ".dat" or ".15p"
// extension; 0 done. Errors while copying raise VbError.
platform::vb::Variant RB_15pRuecksetzen(std::string& pfad, int32_t ruecksetzTm, int32_t& tage);

// Rebuilds the series at `pfad` with a ring of `tage` x 96 slots (never fewer than it has;
// `tage` is raised when smaller; a ring of under one day keeps its slot count), its newest time
// `von`, LetzterWert `startwert`, holding the old samples of von .. bis. Nothing happens when
// the header cannot be read or the name has no ".dat" or ".15p" extension. Errors raise
// VbError.
void RB_15pDateiGroesseAendern(const std::string& pfad, int32_t& tage, int32_t startwert,
                               int32_t von, int32_t bis);

// Writes slots 0 .. PosNeu - 1 of the series at `pfad` as lines "n;date;value;length;" (CR LF,
// Windows-1252) into the file of the same name with ".txt" for ".dat" or ".15p", named in
// `textPfad`. `von` and `bis` of 0 become the oldest and newest Tm (they do not limit the
// export). A path without either extension is refused ("" in textPfad, nothing written).
void RB_15pDateiAlsTextExportieren(const std::string& pfad, std::string& textPfad, int32_t& von,
                                   int32_t& bis);

}  // namespace orvo
