#pragma once

// The program's run from its command line to its end: settings of the run, the daily log, the
// four databases and, unattended, the check of the Tolv collectors on TCP.
namespace orvo {

// Runs the program with the arguments of main; the process status to end with.
int RunProgram(int argc, char** argv);

}  // namespace orvo
