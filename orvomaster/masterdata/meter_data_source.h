#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/meter_record.h"

// Where a loaded meter's values are read and which times that source holds: the data file
// from the record's station and input, the first and last time of an RB6 file, of the
// 15-minute file, of the collector's raw table ("tbTolv") and of the readings table
// ("tbZaehlerstaende"). Both meter loaders use these steps in the same way.
namespace orvo {

// Sets `DatenDatei` to RB_15pDateiName(DatenPath, DBPath, `DateiStation`, `DateiEingang`,
// `TaGemessen`) (interval 0 for station -1); when that is empty, the meter's RB6 file with
// tariff `TaGemessen`.
void SetMeterDataFile(ZaehlerTyp& meter);

// For a `DatenDatei` naming an RB6 file (".ORVO", any case) or a 15-minute file ("15P"):
// both times 0, then the first and last time from the file's header. Any other name changes
// nothing.
void LoadDataFileTimes(ZaehlerTyp& meter);

// For a `DatenDatei` "tbTolv" (any case): both times 0, then the first and last Tm of memory
// file 0 in the raw table of the collector `ZQuelle` on rohdaten. A ZQuelle that is no raw
// table name runs no query.
void LoadRawTableTimes(ZaehlerTyp& meter);

// The first and last Tm of memory file `dateiNr` in the raw table `table` on rohdaten (the
// table name is checked and quoted; one that fails the check runs no query). Errors keep
// their text in LetzterFehler and leave the times as they stood.
void ADO_GetRohdatenVonBis(const std::string& table, int32_t& von, int32_t& bis, int32_t dateiNr);

// For a `DatenDatei` "tbZaehlerstaende" (any case): both times 0, then, with the readings
// database open (connected first when closed), the smallest and largest tm of the meter's
// readings, a negative one made 0. False when the readings database cannot be opened.
bool LoadReadingsTableTimes(ZaehlerTyp& meter);

// The smallest and largest tm of meter `lznr` in zaehlerstaende on `ado_ZStaende`; both 0
// first; errors are passed over.
void ADO_GetMinMaxTmZaehlerstaende(int32_t lznr, int32_t& tmMin, int32_t& tmMax);

// The first Tm at which input `EingNr` of the meter's collector holds a value above 0 other
// than 2147483647 in memory file 0 of its raw table; 0 when there is none, or when `ZQuelle`
// is no collector of table IER or no raw table name.
int32_t FirstRawDataTm(const ZaehlerTyp& meter);

}  // namespace orvo
