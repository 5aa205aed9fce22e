#pragma once

#include <cstdint>
#include <string>

// Continuing the rings of 15-minute files with zero samples up to a time, so that each slot's
// time stays in step with the ring after a station was not read for a while.
namespace orvo {

// Appends (t, 900, 0) for t = newest + 900, + 1800, ... until t reaches `ziel` (or would pass
// the largest Tm, 2^31 - 1, which no sample can carry), then sets
// PosNeu to the last slot, Back to PosNeu + 513 (reflected at AnzWerte, at least 1) and the
// newest-time fields to `ziel`; the samples are on disk before the header. Logs the fill.
// 0 done; otherwise the header reader's code (nothing written). File errors raise VbError;
// a busy file gives -1.
int32_t RB_15pLueckenFuellen(const std::string& pfad, int32_t ziel);

// The same for an interval file: Long 0 per interval of IntervallMin minutes (at most one full
// ring is written; further intervals only move PosNeu on), Back = PosNeu + 2 (reflected, at
// least 1). A target before the newest time changes nothing (0). -1 when the
// header cannot be read, the interval is 0 or the file is busy.
int32_t RB_15pLueckenFuellenIntervall(const std::string& pfad, int32_t ziel);

// Fills the files of inputs 1 .. anzahlEingaenge of the collector `station` (a letter and the
// station number) with the filler of `intervall` (0: 15-minute series). 0 after all inputs,
// whatever single files gave; an error ends it with the code reached, logged as
// "Fehler in DatenAuffuellenTolv : " and LetzterFehler.
int32_t DatenAuffuellenTolv(const std::string& basis, const std::string& meterOrdner,
                            const std::string& station, int32_t anzahlEingaenge, int32_t intervall,
                            int32_t ziel);

}  // namespace orvo
