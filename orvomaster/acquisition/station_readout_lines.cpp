/*
 * Puts readout lines into a FlexGrid, Insert at row 1 below the header and Append at the end, and
 * builds each line's date-time-and-tab prefix.
 */
#include "orvomaster/acquisition/station_readout_lines.h"

#include "platform/vb/convert.h"
#include "platform/vb/dates.h"

namespace orvo {

void GridReadoutLines::Insert(const std::string& line) { grid_.AddItem(line, 1); }

void GridReadoutLines::Append(const std::string& line) { grid_.AddItem(line); }

std::string ReadoutLineStart() {
  return platform::vb::CStr(platform::vb::Variant(platform::vb::Now())) + "\t";
}

}  // namespace orvo
