#pragma once

#include <cstdint>
#include <string_view>

// The words of the command line that choose the start's road and switches. Each is looked up
// where it matters as a plain substring of Kommandozeile in any letter case, so a longer word or
// a path holding it counts too ("AutoBerechnen" selects AUTO). The Mandant, AdminLog, SERLOG
// and the developer and service words are read by their own readers.
namespace orvo {

// True when Kommandozeile holds `wort` in any letter case.
bool KommandozeileEnthaelt(std::string_view wort);

bool AutoStart();      // AUTO: one unattended fetch cycle, then the end
bool OhneMail();       // NOMAIL: no master mail on the AUTO road
bool NurZStaende();    // ZSTANDEINTRAGEN: the readings entry only, then the end
bool MehrfachStart();  // MULTISTART: no test for a second instance

// The start delay of "-W" in whole seconds: the leading number of the value, rounded; 0 when
// "-W" is missing, followed by a blank or by no number. A given value is logged as
// "Orvo Master " & Mandant & " Timeout Start " & the value.
int32_t StartVerzoegerungLesen();

}  // namespace orvo
