#pragma once

#include <string>

// The developer view of the main window: a command line holding the developer word (exact
// case) shows the maintenance buttons and menus. The word is read here and nowhere else:
// setting ORVO_DEVELOPER_WORD, default "vaspo" (unset or empty keeps the default). The service
// word beside it lives in service_mode.h.
namespace orvo {

// The developer word in force.
std::string DeveloperWord();

// True when Kommandozeile contains the developer word, compared in exact case.
bool EntwicklerModus();

}  // namespace orvo
