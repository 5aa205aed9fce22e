#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

// The LPEX V3.0 load-profile file: for one gas day (07:00 to 06:00 of the next day) or one
// calendar day, one line per exported meter with its customer and grid identifiers from table
// LPEXV3 and every raw value of the day from the meter's raw table, times the meter's factor.
// The file is mailed by its callers (the scheduler of Mandant 6500, the manual LPEX mailing).
namespace orvo {

// The column line: the sixteen headings, each but the last followed by ";".
extern const char* const kLpexKopfzeile;

// The path of the LPEX file of the day and hour of `dt` in the data folder `orvoDatenPath`
// (ending in "\"): <folder>LPEX\LPEXV3_Zuman<yymmdd><hh>.txt; "" when `dt` is no date.
// `header` always receives the column line. When no non-empty file of that path exists, the
// folder <folder>LPEX is created first (a failure is ignored). `pathAnlegen` has no effect.
platform::vb::Variant LPEX_GetDateiName(const platform::vb::Variant& dt,
                                        const std::string& orvoDatenPath, std::string& header,
                                        bool pathAnlegen = true);

// The sixteen fields of a meter line joined with ";": date, hour, the thirteen LPEXV3 texts
// and the value part.
platform::vb::Variant LPEXGettxt(const std::string& datum, const std::string& zeit,
                                 const std::string& kundennummer, const std::string& kundenname,
                                 const std::string& eindeutigeKDNr, const std::string& geid,
                                 const std::string& gekaNr, const std::string& kaliNr,
                                 const std::string& linie, const std::string& eindeutigeLINr,
                                 const std::string& zpb, const std::string& kennzahl,
                                 const std::string& einheit, const std::string& wandlerfaktor,
                                 const std::string& mpDauer, const std::string& werte);

// Writes the LPEX file of the day in `tag` (a date text with time of day) into DatenPath.
// With `gasTag` a time before 07:00 moves `tag` back one day (written back as a date text) and
// the raw rows from 07:00 of that day up to 06:00 of the next, both included, are taken;
// without it 01:00 up to 24:00 of the day. Meters with stufe >= 1 are read from Zaehler (on
// adobasis) by ZQUELLE; a meter gets a line when its raw table (on rohdaten) has rows in the
// window and LPEXV3 has a row for its lznr. The file is written under a temporary name and
// takes its place only when complete, so a call that writes no line, or fails, leaves an
// earlier file untouched. `dName` receives the path once a line is written.
// Result: the number of meter lines written (0: no file); -1 when `tag` is no date, the meter
// list cannot be read or the file cannot be written (LetzterFehler holds the writer's text).
platform::vb::Variant LPEX_CreateDatei(std::string& tag, std::string& dName, bool gasTag);

}  // namespace orvo
