#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/record_file.h"

// Copying the samples of a time window from one 15-minute series into another.
namespace orvo {

// Copies the samples of `quelle` from its oldest slot (slot 0 while the ring has not come
// round, else Back) up to and including its newest slot whose Tm lies in von .. bis (0 means
// the source's oldest or newest Tm, written back) into the ring of `ziel` from slot
// `startSlot`, and sets the destination's PosNeu to the last slot written, Back to PosNeu + 10
// (reflected, at least 1) and its newest time to the last Tm read. A Tm off the quarter-hour
// grid is stored as -400. With `fuellen`, missing intervals between copied samples are
// inserted as zero samples (not after a clock change hour); the gap is measured from the real
// Tm of the sample before. Nothing happens when a header cannot be read or bis < von. File
// errors raise VbError; the destination's header is written last.
void P15WerteKopieren(const RecordFile& quelle, RecordFile& ziel, int32_t& von, int32_t& bis,
                      int32_t startSlot, bool fuellen);

// P15WerteKopieren between the files at two stored paths.
void RB_15pWerteKopieren(const std::string& quelle, const std::string& ziel, int32_t& von,
                         int32_t& bis, int32_t startSlot, bool fuellen);

}  // namespace orvo
