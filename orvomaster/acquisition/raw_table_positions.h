#pragma once

#include <cstdint>
#include <string>

// Where the raw data of a collector's memory file end: its newest stored record.
namespace orvo {

// Finds the newest row of memory file `datei_nr` in the collector's raw table `tabelle` of
// the raw-data database (rohdaten) and returns 0 with its Tm and record number (SatzNr).
// -2 when the file has no row there; -1 when the query cannot be opened (LetzterFehler, a
// log line); -3 for engine types 2 and 3, which have no such query.
int32_t ADO_GetMaxTmUndSpPlatnrVonTabelleTolv(int32_t engine_type, int32_t datei_nr,
                                              const std::string& tabelle, int32_t& tm,
                                              int32_t& satz_nr);

}  // namespace orvo
