#pragma once

#include <string_view>

// The daily log of the Mandant "1450", whose lines go into the table OrvoLOG of its base
// database instead of a file (daily_log.h).
namespace orvo {

// The program's revision number, written in brackets after the user in column USERNAME.
inline constexpr int kProgrammRevision = 0;

// Writes one row into OrvoLOG on `adobasis`: ERRDATE the current date and time as text,
// USERNAME AktBenutzer & "(" & revision & ")", and the text in column ERRORTEXT (connection
// kind DBVerbindungZant(0) = 1) or ERRTEXT (kind 4); the values are bound as parameters.
// True when the row was written. With `adobasis` closed nothing happens; another kind, or a
// failed insert (its text then in LetzterFehler), writes no row. Never raises.
bool LogInTabelleSchreiben(std::string_view text);

// Hands LogInTabelleSchreiben to LogSchreiben as its table writer.
void LogTabelleAnbinden();

}  // namespace orvo
