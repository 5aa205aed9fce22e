#pragma once

#include <string>
#include <string_view>

#include "platform/vb/variant.h"

// The command line of a run (Kommandozeile: the arguments joined by single blanks) and what
// it decides: the Mandant, the serial protocol log switch and the values written after
// two-character switches such as "-R" and "-W". Searches are exact in letter case unless
// said otherwise.
namespace orvo {

// Finds the Mandant of the run: the number written after "-M" (found anywhere, also inside a
// word) with at least three digits ("-M1" gives "001", "-M 5" gives "000"), or else the rest
// of the name of the first "DB" folder in AktVerzeichnis (MandantAusOrdner). Also fills an
// empty RechnerWaehrung from the regional settings and sets LogSchalter[1] from the word
// "SERLOG" in any case. An error while listing the folder reaches the caller.
void KommandozeileAuswerten(std::string& mandant);

// The rest of the name of the first folder inside `folder` (in name order) whose name starts
// with "DB" in any case and whose rest reads as a number, leading zeros kept ("DB0001" gives
// "0001"); "" when none does. Files are ignored.
std::string MandantAusOrdner(std::string_view folder);

// The text after `schalter` up to the next blank (the switch counts as two characters);
// Empty when the switch is not on the command line, "" when a blank follows it directly.
platform::vb::Variant GetCommandParameter(std::string_view schalter);

// Like GetCommandParameter, but a value that starts with an apostrophe runs to the next
// apostrophe and may hold blanks ("-W'a b'" gives "a b"); an apostrophe that is never closed
// takes the rest of the line.
platform::vb::Variant GetCommandParameterQ(std::string_view schalter);

}  // namespace orvo
