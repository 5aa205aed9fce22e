#pragma once

// The one place where the program joins its floors. A lower floor that must start an operation
// of a higher one calls through a seam (a function object) that stays empty until this connects
// it; the main window's hooks (forms and operations of other subsystems) are connected here too.
// Whoever builds the program's road calls ConnectProgram: the program's start, and every test
// that builds the main window, so a hook connected here works everywhere.
namespace orvo {

class frmZuvereDirere;

// Connects every seam of the program: the daily log for message boxes nobody sees, the
// database hooks and the settings form of a failed start, the virtual meters' working table
// for the online pass, the counter-file buttons' way to the readings entry and the readings
// entry's way to a central station's current values, the station M-Bus job's way to the
// collector link and the M-Bus index-list transfer of the readings-database panel. With `window`,
// also the hooks of that main window. Calling it again connects the same again.
void ConnectProgram(frmZuvereDirere* window);

}  // namespace orvo
