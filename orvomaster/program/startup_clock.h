#pragma once

#include <string>

// The clock of a run started at a fixed instant: ORVO_CLOCK_START names an ISO date-time
// ("2026-12-13T10:00:00" or with a blank) at which the program's clock starts and from which it
// runs on with the monotonic clock. Unattended runs that must repeat exactly (and the peers
// that take the same instant as their "now") use it; unset, the program keeps the wall clock.
namespace orvo {

// Sets the program's clock from `text` when it is a date-time; false (clock unchanged) for an
// empty or unreadable text.
bool StartUhrSetzen(const std::string& text);

// StartUhrSetzen with the value of ORVO_CLOCK_START. An unreadable value is written to stderr
// and the wall clock kept.
void StartUhrAusUmgebung();

}  // namespace orvo
