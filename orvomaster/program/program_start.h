#pragma once

// The program's run from its command line to its end: the main window loaded by the start-up,
// which takes the AUTO, the ZSTANDEINTRAGEN or the interactive road; or, with "-R", the M-Bus
// read of the station it names through the last-reading form.
namespace orvo {

// Runs the program with the arguments of main; the process status to end with. The roads end
// the process themselves: 0 as they planned, 2 for a refused second instance, 3 when a database
// cannot be opened without an operator; the "-R" road ends with 0 when the station's
// telegrams were stored and 1 otherwise.
int RunProgram(int argc, char** argv);

}  // namespace orvo
