#pragma once

#include <string>

// The service mode of a run: a command line holding the service word (exact case) shows what
// the operator never sees, such as passwords in clear and extra diagnostic rows. The word is
// read here and nowhere else: setting ORVO_SERVICE_WORD, default "dovuredodi" (unset or empty
// keeps the default).
namespace orvo {

// The service word in force.
std::string ServiceWord();

// True when Kommandozeile contains the service word, compared in exact case.
bool ServiceModus();

}  // namespace orvo
