#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/value_array.h"

// Readers of a meter's RB6 counter file, named by RB6_DateiName(DBPath, meter, tariff) unless
// a path is given. They open the file read-only and never create one. A file that another
// operation holds gives -1. Failures while opening or reading raise
// platform::vb::VbError to the caller; the header codes are returned.
namespace orvo {

// The last data record: the record at the header's last position, or the one before it or
// the one before that when its Tm is 0 (while the last position is above 9). 0 read; -1 the
// header could not be read (missing or invalid file); -2 the file was empty (deleted).
int32_t RB6_LetztenWertLesen(int32_t zaehlerNr, double& wert, int32_t& tm, int32_t tarif);

// The first Tm (record 10) and the header's last Tm; `pfad` receives the file name. 0 read;
// -1 the header could not be read, both times then 0.
int32_t RB6_TmVonBisLesen(int32_t zaehlerNr, int32_t& tmVon, int32_t& tmBis, int32_t tarif,
                          std::string& pfad);

// The records of a time range into `feld`: columns 0 to 3, row 0 the record before the
// range, rows 1 on the records of the range (Tm in column 0, reading in column 1, columns 2
// and 3 zero). A from Tm of 0 starts at the first data record, a to Tm of 0 ends at the last
// one; the caller's variable then receives that record's Tm (the header's last Tm for the
// end). A found start above record 10 is lowered by one record, so the array carries two
// readings before the from Tm; an end 9 or fewer records before the last one reads on to the
// last. `intervall` is the caller's raster step and is not used. For Mandant 1450 nothing is
// read (0). 0 read; -1 header not readable; -2 empty file (deleted); -5 the end does not lie
// after the start (array untouched).
int32_t RB6_WerteLesen(int32_t zaehlerNr, int32_t& vonTm, int32_t& bisTm, WerteFeld& feld,
                       int32_t intervall, int32_t tarif, const std::string& pfad = "");

// The record at `tm` in the file at `pfad` (a stored path): its position (found by the
// search over records 11 to the last), Tm and value, and the value of the record before it
// when the position is above 10. `pos` is -1 until the search ran. 0 read; -1 header not
// readable; -2 empty file (deleted).
int32_t RB6_WertZuTmLesen(const std::string& pfad, int32_t tm, int32_t& gefundenTm,
                          double& gefundenWert, int32_t& pos, double& vorherWert);

}  // namespace orvo
