#pragma once

namespace platform::ui {

// VB's Beep: the system sound where an operator can hear it; without a display only a line in
// the message log.
void Beep();

}  // namespace platform::ui
