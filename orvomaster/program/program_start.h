#pragma once

// The program's run from its command line to its end: settings of the run, the daily log, the
// four databases and, unattended, the check of the Tolv collectors on TCP; or, with "-R", the
// M-Bus read of the station it names through the last-reading form.
namespace orvo {

// Runs the program with the arguments of main; the process status to end with. The "-R" road
// ends with 0 when the station's telegrams were stored and 1 otherwise.
int RunProgram(int argc, char** argv);

}  // namespace orvo
