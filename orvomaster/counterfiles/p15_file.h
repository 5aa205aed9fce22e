#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/p15_record.h"
#include "orvomaster/counterfiles/record_file.h"
#include "platform/vb/variant.h"

// Creating 15-minute value files and reading and writing their headers. Paths are stored
// paths. A new file is written under a temporary name and renamed into place when complete.
// Each operation locks the file while it runs (another one on it returns its first code).
// Errors are trapped: the text goes to LetzterFehler (with a beep where the system beeps).
namespace orvo {

// Creates the empty file of a station input or meter (RB_15pDateiName(DatenPath, DBPath,
// station, eingang, intervall)): interval 0 a 15-minute series of tage x 96 slots, otherwise
// an interval file of tage x 1440 / intervall slots (rounded, halves to even). The header
// gets `tm` as newest time and `startwert` as LetzterWert. Empty for 0 days (no file);
// 0 created; -5 a non-empty file exists (left unchanged); -1 before the zero fill, also when
// the missing station folder cannot be created; -3 after it.
platform::vb::Variant RB_15pDateiAnlegen(int32_t station, int32_t eingang, int32_t intervall,
                                         int32_t tm, int32_t tage, int32_t startwert);

// Creates a 15-minute series of tage x 96 slots at `pfad` (its folder must exist). Codes as
// RB_15pDateiAnlegen.
platform::vb::Variant RB_15pDateiAnlegenMitPfad(const std::string& pfad, int32_t tm, int32_t tage,
                                                int32_t startwert);

// Writes the header of an existing file: the given fields, the newest time from `tm`,
// BytesProWert 4 x werteProSample, TmNeu and the reserve 0. 0 done; -2 failed.
int32_t RB_15pHeaderSchreiben(const std::string& pfad, int32_t tm, int32_t anzWerte, int32_t posNeu,
                              int32_t back, int32_t intervall, int32_t werteProSample,
                              int32_t letzterWert);

// Reads the header and the newest and oldest sample times (the first Long of slot PosNeu and
// of the oldest slot; Back is corrected in `header` as the oldest slot is found). A file with
// no sample yet gives the newest-time fields for both. 0 read; -1 empty path, or missing or
// empty file (an empty one is deleted; LetzterFehler "Datei existiert nicht!"); -2 the
// samples could not be read.
int32_t RB_15pHeaderLesen(const std::string& pfad, Header15p& header, int32_t& neuesterTm,
                          int32_t& aeltesterTm);

// The same reading on a file already open: header Longs 1 to 11, newest Tm (slot PosNeu, or
// the slot before when that is 0) and oldest Tm (slot PosNeu + 2, or slot 2 past the ring).
// 0 read; -1 not open or empty ("Datei existiert nicht!", nothing deleted); -2 failed.
int32_t RB_15pHeaderUndWerteLesen(const RecordFile& datei, Header15p& header, int32_t& neuesterTm,
                                  int32_t& aeltesterTm);

}  // namespace orvo
