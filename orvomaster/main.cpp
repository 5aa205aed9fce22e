// Entry point of OrvoMaster: the window program that also runs unattended.
#include "orvomaster/program/program_start.h"

int main(int argc, char** argv) { return orvo::RunProgram(argc, argv); }
