#pragma once

#include <cstdint>
#include <string>

#include "platform/ui/flex_grid_model.h"

class QProgressBar;

// Converting a meter's 15-minute value file into rows of its RB6 counter file.
namespace orvo {

// Walks the ring of the 15-minute series at `pfad` from its oldest slot (Back) towards, but
// not into, its newest slot (PosNeu), which is left for the next conversion to start from,
// and appends each sample of tmVon .. tmBis (0: the file's oldest and newest time, written
// back; samples with Tm 0 are skipped) as an increment to the meter's counter file
// (RB6_WerteSchreiben into DBPath, in blocks of at most 30000 grid rows). For Mandant 1550 the
// times are cut to the full minute; with tmSommer above 0, times after it inside summer time
// are shifted by the summer-time offset. `raster` is the borrowed row buffer; `fortschritt`
// may be null. The number of samples converted; -1 when the file is missing (an empty one is
// deleted), is a counter file, equals `andererPfad` or has no readable header; -2 stopped by
// an error (LetzterFehler; blocks already written stay).
int32_t ViertelstundenDateiNachRB6(platform::ui::FlexGridModel& raster, QProgressBar* fortschritt,
                                   int32_t lznr, const std::string& pfad,
                                   const std::string& andererPfad, int32_t ta, int32_t& tmVon,
                                   int32_t& tmBis, int32_t tmSommer);

}  // namespace orvo
