#pragma once

#include <cstdint>
#include <string>

// Cutting an RB6 counter file back to a point in time, so that the next writing run continues
// from there.
namespace orvo {

// Clears (Tm 0, value 0) every record later than `ruecksetzTm` from one record before the
// position the search finds for it (tolerance -intervall / 2) up to the file's end, and sets
// the end marker (record 2) to the last record kept; a reset that keeps no record leaves the
// end of a new empty file (0, 9). The file is first copied whole to its
// backup (".orvo" replaced by ".sav"); the end marker is on disk before any record is cleared.
// Codes: 0 done; -1 the file is busy, its header cannot be read, it is no RB6 file (no
// ".orvo" ending, or record 1 not (1, 1.0); left untouched) or the backup failed; -2 the file
// was empty or ruecksetzTm is 0; -3 the search failed; -5 nothing after the start position,
// or clearing failed. LetzterFehler holds the reason.
int32_t RB6_Ruecksetzen(const std::string& pfad, int32_t ruecksetzTm, int32_t intervall);

}  // namespace orvo
