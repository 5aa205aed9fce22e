#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "orvomaster/devices/status_label.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/vb/variant.h"

// Preparing a station's 15-minute (or one-minute) files before its memory records are
// written into them from a date on.
namespace orvo {

// Makes sure every input 1 .. `anzahl` of `station` has its file (created from the recording
// start ERFASSUNGAB, not before `from_tm` and at most 400 days back, `tage` days long: 0
// means 1000 for interval 0, 100 for interval 1), fills the files that end before `from_tm`
// up to it, and returns the newest Tm of input 1's file (0 when its header cannot be read),
// which also becomes `from_tm` and every element 0 .. anzahl of `per_input`. `anzahl` 0 takes
// AnzEing. -1 when the station's number value or the input count is 0. A failing step beeps,
// is logged ("Fehler in Tolv_GetFromDate : …") and the next one runs. The files are made,
// checked and filled in one folder, the station folders under DatenPath where
// RB_15pDateiAnlegen creates them; `basis` does not move them.
int32_t Tolv_GetFromDate(const std::string& basis, const platform::vb::Variant& station,
                         std::vector<int32_t>& per_input, int32_t& from_tm, int32_t intervall,
                         int32_t& tage, StatusLabel& label, int32_t& anzahl, const TolvTyp& tolv);

}  // namespace orvo
