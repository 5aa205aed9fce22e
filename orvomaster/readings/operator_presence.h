#pragma once

// Whether an operator can answer a question now. The one test that the readings importers
// (and the start-up) ask before they put a Yes/No question: a run without an operator takes
// the unattended answer at once, so a scheduled cycle never waits.
namespace orvo {

// True when nobody can answer: AUTO or ZSTANDEINTRAGEN on the command line (any letter
// case), no display, or a run marked unattended (the scheduler tick marks its own call chain,
// platform/ui/unattended.h).
bool KeinBedienerAnwesend();

// The same decision with the display's part given: `zeigtDialoge` whether a dialog would reach
// an operator (KeinBedienerAnwesend() asks the display). The command line and the scheduler's
// mark still count.
bool KeinBedienerAnwesend(bool zeigtDialoge);

}  // namespace orvo
