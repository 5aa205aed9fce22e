#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/counterfiles/p15_record.h"
#include "platform/vb/vb_date.h"

// The period a data file covers, whatever its kind (RB6 counter file, 15-minute series,
// interval file), and how an asked period lies against it.
namespace orvo {

// The newest and oldest Tm of the file at `pfad` (both 0 first). A path holding ".orvo" is
// read as an RB6 file (`header` not filled); one holding "15p" or "15P" as a 15-minute series;
// any other as an interval file, whose oldest Tm is newest - (AnzWerte - 1) x IntervallMin x 60.
// Codes of the readers; for an interval file -1 when it is missing, unreadable or empty (an
// empty one is deleted; LetzterFehler "Datei nicht gefunden! " and the path).
int32_t RB_HeaderLesen(const std::string& pfad, Header15p& header, int32_t& neuesterTm,
                       int32_t& aeltesterTm);

// The dates of the first and last value of a meter's data file (".ORVO" in any letter case:
// RB6; every other file: 15-minute header). 0 read; -1 RB6 header not readable; -2 other
// header not readable (the dates are then not touched).
int32_t RB_DateiVonBisDatum(const std::string& pfad, platform::vb::VbDate& vonDatum,
                            platform::vb::VbDate& bisDatum);

// How the asked period von .. bis lies against the file's period erster .. letzter (negative
// values are first set to 0): -1 asked period empty; -2 file period empty; 0 within; 1 around
// it on both sides; 2 begins before and ends within; 3 begins within (at its first Tm
// included) and ends after; 4 no usable overlap.
int32_t RB_ZeitraumVergleichen(int32_t& von, int32_t& bis, int32_t& erster, int32_t& letzter);

}  // namespace orvo
