#pragma once

#include <cstdint>
#include <string>

#include "platform/vb/variant.h"

// The text dump of an RB6 counter file: ";"-separated lines with CR LF, the header
// "Tm;DT;ZStand;TmDiff;Z-Diff", then one line per record: Tm, its date "dd.mm.yyyy hh:nn:ss",
// the reading with the system's decimal separator and, with differences, the Tm and reading
// differences to the record before and a closing ";". The first line's differences are taken
// against the Tm of the record before it in the file and a reading of 0.
namespace orvo {

// Deletes the CSV file and writes it anew with RB6_CSVSchreiben. An empty `csvName` becomes
// the counter file's path with its ".orvo" ending replaced by ".csv" (in the caller's
// variable). Returns RB6_CSVSchreiben's result, or Empty when that failed.
platform::vb::Variant RB6_DateiAlsCSVExportieren(std::string& datei, std::string& csvName,
                                                 int32_t& von, int32_t& bis, int32_t intervall,
                                                 bool mitDifferenzen);

// Appends the header line and the records from `von` to `bis` of the counter file `datei`
// (stored paths) to `csvName`. A `von` of 0 starts at record 10, a `bis` of 0 ends at the
// last record; the caller's variable then receives that Tm. Otherwise the first record is the
// one before the record found within intervall / 2 before `von`, and the last the one found
// within intervall / 2 - 1 after `bis`, or the last record when fewer than 10 follow it.
// Returns 1 + the lines written; -1 header not readable; -2 empty file (deleted); -5 the last
// record does not lie after the first (nothing written); Empty for Mandant 1450. Failures
// while reading or writing raise platform::vb::VbError.
platform::vb::Variant RB6_CSVSchreiben(const std::string& datei, const std::string& csvName,
                                       int32_t& von, int32_t& bis, int32_t intervall,
                                       bool mitDifferenzen);

}  // namespace orvo
