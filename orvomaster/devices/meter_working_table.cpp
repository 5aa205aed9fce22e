#include "orvomaster/devices/meter_working_table.h"

namespace orvo {

// Holds the single table for the process, built on first use with empty functions.
MeterWorkingTable& ZaehlerWerteZugang() {
  static MeterWorkingTable table;
  return table;
}

}  // namespace orvo
