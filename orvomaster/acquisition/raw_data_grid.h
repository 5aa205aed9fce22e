#pragma once

#include <cstdint>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/vb/variant.h"

namespace platform::ui {
class FlexGrid;
}

// A collector's raw data of a date range laid out as a table for the export files: one row
// per quarter hour, the date in column 0, then one column per input with a meter: the
// counter values of memory file 0, then the analog values of memory files 3 and 4.
namespace orvo {

// The most counter rows one fill takes (n below): 300000 over the inputs of the collector's
// memory file 0, cut to whole thousands; 0 for a file 0 without inputs. A range of whole days
// fits when it holds at most n quarter hours.
int32_t RohdatenGridZeilen(const TolvTyp& tolv);

// Fills `grid` from the collector's raw table in `rohdaten`. `from` and `to` are dates (or
// date texts) or else day numbers. A raw row goes to the row of its quarter hour (its Tm
// rounded to 900 s, 450 rounding up); the rows taken from every memory file are those whose
// quarter hour lies after `from` up to and including `to`, so ranges that meet share no
// quarter hour and the one of `to` carries all its values. At most n counter rows are taken,
// n being RohdatenGridZeilen: a range holding more fails (-99), it is never cut.
// Results: 0 the whole table; -1 nothing read (file 0 not read past `to`, LetzterFehler
// "Zähler-Daten nur bis … vorhanden!", or an empty range); -2 the counter query found no
// rows; -4 analog data missing (file 3 or 4 not read past `to`: "Analog-Daten nur bis …
// vorhanden!"), the columns so far kept. An analog file read past `to` without rows in the
// range keeps its columns empty; -99 an error (a query that
// cannot be opened, a refused table name, rows beyond n quarter hours, more than n counter
// rows), its text in LetzterFehler.
platform::vb::Variant ADO_RohdatenInGridLaden(const TolvTyp& tolv, platform::ui::FlexGrid& grid,
                                              const platform::vb::Variant& from,
                                              const platform::vb::Variant& to);

}  // namespace orvo
