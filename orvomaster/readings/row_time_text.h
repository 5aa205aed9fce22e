#pragma once

#include <cstdint>
#include <string>

// The time texts the readings importers write for every raw row. They are the texts
// Format writes for TmToDateTage(tm) under the current regional settings, built from the
// Tm's calendar fields directly, since a long import writes one per row.
namespace orvo {

// A Tm as the date-time text of a work-grid row ("dd.mm.yyyy hh:nn:ss"), which DateToTm
// reads back to the same Tm. A negative Tm counts as 0.
std::string GridTimeText(int32_t tm);

// A Tm as the DT text of a readings-table row ("yyyy-mm-dd hh:nn:ss"). A negative Tm counts
// as 0.
std::string ReadingTimeText(int32_t tm);

}  // namespace orvo
