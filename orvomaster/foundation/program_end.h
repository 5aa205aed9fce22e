#pragma once

#include <functional>

// The orderly end of the program: close the databases, unload the forms, log and end the
// process with a status (0 unless the caller gives one).
namespace orvo {

// What closes every open database connection at the program end (CloseAlleDB). The database
// layer installs it; an empty function closes nothing.
void SetCloseAlleDB(std::function<void()> closeAlleDB);

// How the process is ended; the default flushes the standard streams and ends the process at
// once with the status given, running no further code of the program. Tests install a
// function that returns instead; an empty function puts the default back.
void SetProcessExit(std::function<void(int status)> processExit);

// Ends the process at once with `status` through the installed process end (after flushing the
// standard streams). Returns only when a test replaced the process end.
void EndProcess(int status);

// Ends the program: closes the databases, logs "Unload Forms", unloads every form, logs
// "ExitProcess " & the program's name and ends the process with `status` (0 unless a caller
// reports a failure, as the unattended mail modes and the station M-Bus start do). Every failing
// step is skipped. Should the process end return, "End " & the program's name is logged and the
// Qt event loop is asked to quit with that status. A call made while the end runs (a form whose
// unload ends the program) returns at once, so the first call's status holds.
void ProgrammBeenden(int status = 0);

}  // namespace orvo
