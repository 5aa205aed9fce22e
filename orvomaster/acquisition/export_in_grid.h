#pragma once

#include <cstdint>
#include <string>

#include "orvomaster/devices/tolv_typ.h"
#include "platform/db/connection.h"

// "ExportInGrid" of the raw-data panel: the CSV export of one memory file of a collector for a
// time window, written as four files, one per value kind.
namespace orvo {

// Writes the collector's rows of memory file `datei_nr` between the date texts `von` and `bis`
// as four ";"-separated files in its folder under DatenPath: DatenPath + name + "\" + name +
// "_kW_", "_kWh_", "_Imp_" or "_ZStand_" (hourly rates, consumptions, differences, readings) +
// von and bis as "yyyymmdd_hhnn" joined by "_" + ".csv". Returns at once, silently, when either
// text is no date. A collector name that cannot stand in a file name ("/", "\" or "..") writes
// nothing and is logged, so no file lands outside DatenPath. A failing file leaves its
// LetzterFehler and does not stop the next. The button's handler shows the hourglass around it.
void ExportInGrid(platform::db::Connection& connection, const TolvTyp& record, int32_t datei_nr,
                  const std::string& von, const std::string& bis);

}  // namespace orvo
