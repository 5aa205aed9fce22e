#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/database/data_arrays.h"
#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"
#include "platform/vb/variant.h"

// The CSV export of a collector's raw data: the rows of one memory file in a time window as
// readings, differences, consumptions or hourly rates, one ";"-separated line per row under a
// header line of the meter names.
namespace orvo {

// What the value cells of an export hold.
enum RawExportMode : int32_t {
  kExportRate = 0,         // consumption per hour of the interval, "0.00"
  kExportConsumption = 1,  // increase times Faktor divided by impulse, "0.00"
  kExportDifference = 2,   // increase since the row before
  kExportReading = 3,      // the stored value
};

// The export array ([column][row]) of memory file `datei_nr` of the collector's raw table for
// the Tm window `von_tm` to `bis_tm` (both included), oldest row first: column 0 the date and
// time of Tm, column 1 Tm, column 1 + i the cell of input i (1 to AnzEing) by `modus`, each
// input with its own Faktor and impulse; an input without impulse (modes 0 and 1) or a row as
// old as the row before (mode 0) gets an empty cell. Row 0 is the header: the oldest row's
// date and time, "Tm" and the inputs' Zname; the oldest row itself only serves as the base
// of the first differences. Returns 0; -1 without rows or after an error (LetzterFehler; a
// missing value in a converted column is such an error).
int32_t RohdatenExportArray(platform::db::Connection& connection, const TolvTyp& record,
                            int32_t datei_nr, int32_t von_tm, int32_t bis_tm, int32_t modus,
                            DatenArray& daten);

// Writes RohdatenExportArray as a new ";"-separated file `datei` (CR LF, Windows-1252). The
// window bounds are dates (read without summer-time correction) or Tm numbers. Every
// "yyyymmdd" in the file name is replaced by the newest row's time "yyyymmdd_hhnn" and the
// caller's name changed with it. Returns 0 when the file was written (a write failure is
// logged by DatenArrayInFile), -1 when there is no row or an error came first (LetzterFehler,
// no file, nothing logged).
int32_t ADO_RohdatenAlsCSVExportieren(platform::db::Connection& connection, const TolvTyp& record,
                                      int32_t datei_nr, const platform::vb::Variant& von,
                                      const platform::vb::Variant& bis, std::string& datei,
                                      int32_t modus);

}  // namespace orvo
