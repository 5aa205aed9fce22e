#pragma once

#include <cstdint>
#include <string>

// Readers of a meter's RB6 counter file, named by RB6_DateiName(DBPath, meter, tariff). A
// file that another operation holds gives -1. Failures while opening or reading raise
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

}  // namespace orvo
