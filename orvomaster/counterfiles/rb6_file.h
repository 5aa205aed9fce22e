#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/rb6_record.h"

// The RB6 counter file of one meter and tariff: its name, its creation, its header and the
// writing of single records. Paths are stored paths ("\" allowed, names found without
// regard to case). Each operation locks the file for its duration (DateiSperre); one that
// finds the file busy returns its first stage code. Errors are trapped here: the text goes
// to LetzterFehler and the code of the failing stage is returned.
namespace orvo {

// base + "Z" + the Mandant as a number (empty gives 0) + "\" + meter "000000" + tariff "000"
// + ".orvo". The base folder must end in "\".
std::string RB6_DateiName(const std::string& basis, int32_t zaehlerNr, int32_t tarif);

// Creates the file at `pfad` with `bloecke` blocks of 1212 zero bytes and a new header
// (record 1 (1, 1.0), record 2 (0, 9.0), capacity 100 x blocks, parameters 0). An existing
// non-empty file is left untouched (0). A missing folder DBPath + "Z" + Mandant is created.
// The file is written under a temporary name and renamed into place when complete. Codes:
// 0 done; -1 opening, -2 writing the blocks, -4 writing the header (also for no blocks, when
// no file results), -3 closing and putting the file in place.
int32_t RB6_CreateDateiMitPfad(const std::string& pfad, int32_t bloecke);

// As RB6_CreateDateiMitPfad for RB6_DateiName(basis, zaehlerNr, tarif), creating the folder
// basis + "Z" + Mandant when missing, with the four parameters in the values of records 3, 4,
// 5 and 6.
int32_t RB6_CreateDatei(const std::string& basis, int32_t zaehlerNr, int32_t tarif, int32_t bloecke,
                        double parameter1, double parameter2, double parameter3, double parameter4);

// Writes records 1 to 11 of an existing file from `header` (only right after creation: it
// covers records 10 and 11). 0 done; -1 missing or empty file (an empty one is deleted);
// -2 the write failed.
int32_t RB6_HeaderSchreiben(const std::string& pfad, const RB6Header& header);

// Reads the header view. 0 valid; -1 missing or empty file (an empty one is deleted); -2 the
// read failed, or the header failed the validity test: such a file is renamed aside under a
// new name ending ".defekt" (plus a number when taken) and a line goes to the daily log, so
// that the next writer starts a new file and the old readings stay for inspection. The header
// is filled whenever the bytes could be read.
int32_t RB6_HeaderLesen(const std::string& pfad, RB6Header& header);

// Writes (tm, wert) as record `pos` of an existing non-empty file and flushes it, when pos
// and tm are not 0; the header is not touched. A missing file is left missing. Errors raise
// platform::vb::VbError, also when another operation holds the file.
void RB6_WertSchreiben(const std::string& pfad, int64_t pos, int32_t tm, double wert);

}  // namespace orvo
